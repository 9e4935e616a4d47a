#include "raffle/TicketRule.h"

#include "raffle/JsonCollections.h"

Json TicketRule::toJson() const {
    Json object = Json::object();
    object["prefix"] = json::fromString(prefix);
    object["start"] = json::fromString(start);
    object["end"] = json::fromString(end);
    object["count"] = json::fromString(count);
    object["byCount"] = byCount;
    object["skipped"] = jsoncollections::arrayOf(skipped, [](qint64 digit) { return Json(digit); });
    object["exceptions"] = json::fromString(exceptions);
    return object;
}

TicketRule TicketRule::fromJson(const Json& value) {
    const QList<qint64> digits = jsoncollections::listOf<qint64>(json::required(value, "skipped"), json::toInteger);
    return TicketRule{
        .prefix = json::toString(json::required(value, "prefix")),
        .start = json::toString(json::required(value, "start")),
        .end = json::toString(json::required(value, "end")),
        .count = json::toString(json::required(value, "count")),
        .byCount = json::toBool(json::required(value, "byCount")),
        .skipped = std::set<qint64>(digits.begin(), digits.end()),
        .exceptions = json::toString(json::required(value, "exceptions")),
    };
}
