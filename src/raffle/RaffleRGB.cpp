/*
 * Converts a colour to and from JSON; all three components are required when read, so the zero
 * defaults do not fill in for a missing one.
 */
#include "raffle/RaffleRGB.h"

Json RaffleRGB::toJson() const {
    Json object = Json::object();
    object["red"] = json::fromDouble(red);
    object["green"] = json::fromDouble(green);
    object["blue"] = json::fromDouble(blue);
    return object;
}

RaffleRGB RaffleRGB::fromJson(const Json& value) {
    return RaffleRGB{
        .red = json::toDouble(json::required(value, "red")),
        .green = json::toDouble(json::required(value, "green")),
        .blue = json::toDouble(json::required(value, "blue")),
    };
}
