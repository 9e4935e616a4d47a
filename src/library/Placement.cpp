/*
 * Converts a placement to and from an object of four numbers; all four are required on reading, so
 * the defaults of 0 and 100 do not fill in for a missing key.
 */
#include "library/Placement.h"

Json Placement::toJson() const {
    Json object = Json::object();
    object["x"] = json::fromDouble(x);
    object["y"] = json::fromDouble(y);
    object["width"] = json::fromDouble(width);
    object["height"] = json::fromDouble(height);
    return object;
}

Placement Placement::fromJson(const Json& json) {
    return Placement{
        .x = json::toDouble(json::required(json, "x")),
        .y = json::toDouble(json::required(json, "y")),
        .width = json::toDouble(json::required(json, "width")),
        .height = json::toDouble(json::required(json, "height")),
    };
}
