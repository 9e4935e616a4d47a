/*
 * Converts a framing to and from JSON, with softMargins as the one optional value.
 */
#include "raffle/Framing.h"

Json Framing::toJson() const {
    Json object = Json::object();
    json::putOptional(object, "softMargins", softMargins, [](bool flag) { return Json(flag); });
    object["fit"] = fit;
    object["zoom"] = json::fromDouble(zoom);
    object["x"] = json::fromDouble(x);
    object["y"] = json::fromDouble(y);
    return object;
}

Framing Framing::fromJson(const Json& value) {
    // The defaults of fit, zoom, x and y do not stand in for missing keys, while an absent
    // softMargins stays distinct from false.
    return Framing{
        .softMargins = json::getOptional<bool>(value, "softMargins", json::toBool),
        .fit = json::toBool(json::required(value, "fit")),
        .zoom = json::toDouble(json::required(value, "zoom")),
        .x = json::toDouble(json::required(value, "x")),
        .y = json::toDouble(json::required(value, "y")),
    };
}
