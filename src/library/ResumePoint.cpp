/*
 * Writes a resume point as a JSON object and reads it back under the same keys. Project and date
 * must be present on reading; the other four go through the optional helpers both ways.
 */
#include "library/ResumePoint.h"

#include <limits>

namespace {

int toPage(const Json& value) {
    const qint64 page = json::toInteger(value);
    // Compared while still 64 bits wide: a page of 2147483648 does not fit an int, so it throws
    // here and the narrowing below never alters a value.
    if (page < std::numeric_limits<int>::min() || page > std::numeric_limits<int>::max())
        throw JsonDecodingError("page out of range");
    return int(page);
}

}  // namespace

Json ResumePoint::toJson() const {
    Json object = Json::object();
    object["project"] = json::fromUuid(project);
    json::putOptional(object, "clip", clip, json::fromUuid);
    json::putOptional(object, "cue", cue, json::fromUuid);
    json::putOptional(object, "page", page, [](int value) { return Json(value); });
    json::putOptional(object, "round", round, json::fromUuid);
    object["date"] = json::fromDouble(date);
    return object;
}

ResumePoint ResumePoint::fromJson(const Json& json) {
    return ResumePoint{
        .project = json::toUuid(json::required(json, "project")),
        .clip = json::getOptional<QUuid>(json, "clip", json::toUuid),
        .cue = json::getOptional<QUuid>(json, "cue", json::toUuid),
        .page = json::getOptional<int>(json, "page", toPage),
        .round = json::getOptional<QUuid>(json, "round", json::toUuid),
        .date = json::toDouble(json::required(json, "date")),
    };
}
