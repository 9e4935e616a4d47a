/*
 * Works out whether a winner has collected the prize and converts a round to and from JSON. The
 * pickup answer has three states, which pickupLabel turns into text. Optional fields keep their
 * absence through both conversions instead of being replaced by a default.
 */
#include "raffle/DrawRound.h"


std::optional<bool> DrawRound::received(const QString& ticket) const {
    // A recorded entry, even false, takes precedence over tracksPickup. With pickups {A: true} and
    // tracksPickup true, A gives true and B gives false; with tracksPickup absent, B gives no
    // state at all.
    if (pickups) {
        const auto entry = pickups->find(ticket);
        if (entry != pickups->end()) return entry->second;
    }
    if (tracksPickup.value_or(false)) return false;
    return std::nullopt;
}

QString DrawRound::pickupLabel(const QString& ticket) const {
    const std::optional<bool> state = received(ticket);
    // This tests for a missing state, not for false; a known false goes on to the next line.
    if (!state) return QStringLiteral("未登记");
    return *state ? QStringLiteral("已领取") : QStringLiteral("未领取");
}

Json DrawRound::toJson() const {
    using namespace json;
    Json object = Json::object();
    object["id"] = json::fromUuid(id);
    object["date"] = json::fromDouble(date);
    object["label"] = json::fromString(label);
    json::putOptional(object, "prizeID", prizeID, json::fromUuid);
    object["winners"] = fromStrings(winners);
    json::putOptional(object, "kind", kind, [](RoundKind value) { return json::fromString(rawValue(value)); });
    json::putOptional(object, "source", source, json::fromUuid);
    json::putOptional(object, "originals", originals, fromStrings);
    json::putOptional(object, "designated", designated, fromStrings);
    json::putOptional(object, "revoked", revoked, json::fromDouble);
    json::putOptional(object, "tracksPickup", tracksPickup, [](bool flag) { return Json(flag); });
    json::putOptional(object, "pickups", pickups, [](const std::map<QString, bool>& map) {
        return objectOf(map, [](bool flag) { return Json(flag); });
    });
    return object;
}

DrawRound DrawRound::fromJson(const Json& value) {
    using namespace json;
    // The initializers must follow the order in which the struct declares its fields. The id and
    // date are required, so a round read back does not fall back on the struct's defaults, a new
    // id and the current time.
    return DrawRound{
        .id = json::toUuid(json::required(value, "id")),
        .date = json::toDouble(json::required(value, "date")),
        .label = json::toString(json::required(value, "label")),
        .prizeID = json::getOptional<QUuid>(value, "prizeID", json::toUuid),
        .winners = toStrings(json::required(value, "winners")),
        .kind = json::getOptional<RoundKind>(
            value, "kind", [](const Json& raw) { return json::toEnum<RoundKind>(raw, roundKindFromRaw); }),
        .source = json::getOptional<QUuid>(value, "source", json::toUuid),
        .originals = json::getOptional<QStringList>(value, "originals", toStrings),
        .designated = json::getOptional<QStringList>(value, "designated", toStrings),
        .revoked = json::getOptional<double>(value, "revoked", json::toDouble),
        .tracksPickup = json::getOptional<bool>(value, "tracksPickup", json::toBool),
        .pickups = json::getOptional<std::map<QString, bool>>(
            value, "pickups", [](const Json& map) { return mapOf<bool>(map, json::toBool); }),
    };
}
