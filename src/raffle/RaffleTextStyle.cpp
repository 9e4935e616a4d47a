/*
 * Converts a text layer's style to a JSON object and back, with the same five keys in both
 * directions; only the colour is optional.
 */
#include "raffle/RaffleTextStyle.h"

Json RaffleTextStyle::toJson() const {
    Json object = Json::object();
    json::putOptional(object, "color", color, [](const RaffleRGB& rgb) { return rgb.toJson(); });
    object["opacity"] = json::fromDouble(opacity);
    object["scale"] = json::fromDouble(scale);
    object["x"] = json::fromDouble(x);
    object["y"] = json::fromDouble(y);
    return object;
}

// The initializer sets every field, so the struct's defaults play no part here.
RaffleTextStyle RaffleTextStyle::fromJson(const Json& value) {
    return RaffleTextStyle{
        .color = json::getOptional<RaffleRGB>(value, "color", RaffleRGB::fromJson),
        .opacity = json::toDouble(json::required(value, "opacity")),
        .scale = json::toDouble(json::required(value, "scale")),
        .x = json::toDouble(json::required(value, "x")),
        .y = json::toDouble(json::required(value, "y")),
    };
}
