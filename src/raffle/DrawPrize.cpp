/*
 * Builds a prize's label from tier and name on demand and converts the prize to and from JSON,
 * where the label is not stored.
 */
#include "raffle/DrawPrize.h"

QString DrawPrize::label() const {
    return name.isEmpty() ? tier : tier + QStringLiteral(" · ") + name;
}

Json DrawPrize::toJson() const {
    Json object = Json::object();
    object["id"] = json::fromUuid(id);
    object["tier"] = json::fromString(tier);
    object["name"] = json::fromString(name);
    object["total"] = total;
    object["batch"] = batch;
    return object;
}

// An empty name is still written by toJson, because the key is required here even when the text is
// empty.
DrawPrize DrawPrize::fromJson(const Json& value) {
    return DrawPrize{
        .id = json::toUuid(json::required(value, "id")),
        .tier = json::toString(json::required(value, "tier")),
        .name = json::toString(json::required(value, "name")),
        .total = json::toInteger(json::required(value, "total")),
        .batch = json::toInteger(json::required(value, "batch")),
    };
}
