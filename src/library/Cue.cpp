/*
 * Makes a cue out of a clip and converts cues to and from JSON. The two conversions share their
 * key names, so a field added to one has to be added to the other under the same key.
 */
#include "library/Cue.h"

#include "library/Clip.h"

Cue Cue::made(const Clip& clip) {
    // Asked once, so that the album flag and the stored shelf cannot disagree.
    const Shelf shelf = clip.shelf();
    // The id, note and raffle flag keep their initializers: a fresh id, no cue words, not a
    // raffle.
    return Cue{
        .clipID = clip.id,
        .name = clip.title(),
        .end = clip.end,
        .album = shelf == Shelf::album,
        .shelf = shelf,
    };
}

Json Cue::toJson() const {
    Json object = Json::object();
    object["id"] = json::fromUuid(id);
    json::putOptional(object, "clipID", clipID, json::fromUuid);
    object["name"] = json::fromString(name);
    object["end"] = json::fromEnum(end);
    object["note"] = json::fromString(note);
    object["album"] = album;
    object["raffle"] = raffle;
    json::putOptional(object, "shelf", shelf, json::fromEnum<Shelf>);
    return object;
}

Cue Cue::fromJson(const Json& json) {
    // Just clipID and shelf are read as optional; the other six go through required.
    return Cue{
        .id = json::toUuid(json::required(json, "id")),
        .clipID = json::getOptional<QUuid>(json, "clipID", json::toUuid),
        .name = json::toString(json::required(json, "name")),
        .end = json::toEnum<EndMode>(json::required(json, "end"), endModeFromRawValue),
        .note = json::toString(json::required(json, "note")),
        .album = json::toBool(json::required(json, "album")),
        .raffle = json::toBool(json::required(json, "raffle")),
        .shelf = json::getOptional<Shelf>(
            json, "shelf", [](const Json& value) { return json::toEnum<Shelf>(value, shelfFromRawValue); }),
    };
}
