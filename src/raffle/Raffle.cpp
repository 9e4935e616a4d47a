/*
 * Supplies the screen title with its fallback and converts the whole raffle to and from JSON. The
 * two conversions mirror each other: nested types convert themselves, and the collection helpers
 * apply that to each element. A new field has to be added to both under the same key, and as an
 * optional one if data stored without it must still load.
 */
#include "raffle/Raffle.h"


QString Raffle::screenTitle() const {
    // Trimming serves the test alone, so a title with spaces around it keeps them. The fallback
    // comes from a default-constructed Raffle, which keeps the default text in one place.
    return title.trimmed().isEmpty() ? Raffle().title : title;
}

Json Raffle::toJson() const {
    using namespace json;
    Json object = Json::object();
    object["title"] = json::fromString(title);
    json::putOptional(object, "framing", framing, [](const Framing& value) { return value.toJson(); });
    json::putOptional(object, "textStyles", textStyles, [](const std::map<QString, RaffleTextStyle>& styles) {
        return objectOf(styles, [](const RaffleTextStyle& style) { return style.toJson(); });
    });
    json::putOptional(object, "ink", ink, [](RaffleInk value) { return json::fromString(rawValue(value)); });
    json::putOptional(object, "defaultTextColor", defaultTextColor, [](const RaffleRGB& rgb) { return rgb.toJson(); });
    json::putOptional(object, "reservations", reservations,
                      [](const std::map<QString, QStringList>& map) { return objectOf(map, fromStrings); });
    json::putOptional(object, "background", background, json::fromUrl);
    // From here on, fields other than chosen are written even when empty, as [] or {}, because
    // fromJson requires their keys.
    object["tickets"] = fromStrings(tickets);
    object["rule"] = rule.toJson();
    object["advanced"] = advanced;
    object["tier"] = json::fromString(tier);
    object["batches"] = objectOf(batches, [](qint64 count) { return Json(count); });
    object["prizes"] = arrayOf(prizes, [](const DrawPrize& prize) { return prize.toJson(); });
    json::putOptional(object, "chosen", chosen, json::fromUuid);
    object["rounds"] = arrayOf(rounds, [](const DrawRound& round) { return round.toJson(); });
    return object;
}

Raffle Raffle::fromJson(const Json& value) {
    using namespace json;
    // The initializers must keep the order in which Raffle declares its fields. Fields are not
    // checked against each other here: chosen may name a prize that is not in the list and tickets
    // may repeat, which prize() and available() allow for.
    return Raffle{
        .title = json::toString(json::required(value, "title")),
        .framing = json::getOptional<Framing>(value, "framing", Framing::fromJson),
        .textStyles = json::getOptional<std::map<QString, RaffleTextStyle>>(
            value, "textStyles",
            [](const Json& map) { return mapOf<RaffleTextStyle>(map, RaffleTextStyle::fromJson); }),
        .ink = json::getOptional<RaffleInk>(
            value, "ink", [](const Json& raw) { return json::toEnum<RaffleInk>(raw, raffleInkFromRaw); }),
        .defaultTextColor = json::getOptional<RaffleRGB>(value, "defaultTextColor", RaffleRGB::fromJson),
        .reservations = json::getOptional<std::map<QString, QStringList>>(
            value, "reservations", [](const Json& map) { return mapOf<QStringList>(map, toStrings); }),
        .background = json::getOptional<QUrl>(value, "background", json::toUrl),
        .tickets = toStrings(json::required(value, "tickets")),
        .rule = TicketRule::fromJson(json::required(value, "rule")),
        .advanced = json::toBool(json::required(value, "advanced")),
        .tier = json::toString(json::required(value, "tier")),
        .batches = mapOf<qint64>(json::required(value, "batches"), json::toInteger),
        .prizes = listOf<DrawPrize>(json::required(value, "prizes"), DrawPrize::fromJson),
        .chosen = json::getOptional<QUuid>(value, "chosen", json::toUuid),
        .rounds = listOf<DrawRound>(json::required(value, "rounds"), DrawRound::fromJson),
    };
}
