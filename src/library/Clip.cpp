/*
 * Works out a clip's shelf and title from its fields, and turns a clip into JSON and back. Stored
 * choices come first: section and label win over what the URL suggests. toJson() and fromJson()
 * share the same keys, so a field added, renamed or retyped in one must be changed in the other
 * too.
 */
#include "library/Clip.h"

#include "library/Kind.h"
#include "library/UrlParts.h"

Shelf Clip::shelf() const {
    if (section) return *section;
    // Without a stored section the kind of the URL decides, and whatever is not a video lands on
    // the image shelf.
    return kind(url) == Kind::video ? Shelf::video : Shelf::image;
}

// Takes the first name that is there: the label, the local file's base name, the host, then the
// whole URL. An empty label counts as none, so clearing it brings the derived title back.
QString Clip::title() const {
    if (label && !label->isEmpty()) return *label;
    if (url.isLocalFile()) return baseName(url);
    if (!url.host().isEmpty()) return url.host();
    // Reached by URLs that are neither local files nor have a host, so the title is not left blank
    // for them.
    return url.toString(QUrl::FullyEncoded);
}

Json Clip::toJson() const {
    Json object = Json::object();
    object["id"] = json::fromUuid(id);
    object["url"] = json::fromUrl(url);
    object["layout"] = layout.toJson();
    object["end"] = json::fromEnum(end);
    object["seconds"] = json::fromDouble(seconds);
    object["start"] = json::fromDouble(start);
    // From here on the fields are optional and go through putOptional(); the six above are written
    // for every clip, and fromJson() asks for them with required().
    json::putOptional(object, "section", section, json::fromEnum<Shelf>);
    json::putOptional(object, "label", label, json::fromString);
    json::putOptional(object, "placeholder", placeholder, json::fromBool);
    json::putOptional(object, "muted", muted, json::fromBool);
    json::putOptional(object, "volume", volume, json::fromDouble);
    json::putOptional(object, "includesWebFolder", includesWebFolder, json::fromBool);
    json::putOptional(object, "webZoom", webZoom, json::fromDouble);
    json::putOptional(object, "cover", cover, json::fromBytes);
    json::putOptional(object, "framingMode", framingMode, json::fromEnum<PhotoFit>);
    return object;
}

Clip Clip::fromJson(const Json& json) {
    // toEnum() also needs the function that maps a raw value to its enumerator, while
    // getOptional() is given a converter of the value alone; these lambdas bind the second
    // argument.
    const auto toShelf = [](const Json& value) { return json::toEnum<Shelf>(value, shelfFromRawValue); };
    const auto toFit = [](const Json& value) { return json::toEnum<PhotoFit>(value, photoFitFromRawValue); };
    // Designated initialisers must follow the order in which Clip declares its members, so moving
    // a member there means moving its line here. The parameter json does not hide the namespace,
    // since a name before "::" is looked up only among namespaces and types.
    return Clip{
        .id = json::toUuid(json::required(json, "id")),
        .url = json::toUrl(json::required(json, "url")),
        .layout = Placement::fromJson(json::required(json, "layout")),
        .end = json::toEnum<EndMode>(json::required(json, "end"), endModeFromRawValue),
        .seconds = json::toDouble(json::required(json, "seconds")),
        .start = json::toDouble(json::required(json, "start")),
        .section = json::getOptional<Shelf>(json, "section", toShelf),
        .label = json::getOptional<QString>(json, "label", json::toString),
        .placeholder = json::getOptional<bool>(json, "placeholder", json::toBool),
        .muted = json::getOptional<bool>(json, "muted", json::toBool),
        .volume = json::getOptional<double>(json, "volume", json::toDouble),
        .includesWebFolder = json::getOptional<bool>(json, "includesWebFolder", json::toBool),
        .webZoom = json::getOptional<double>(json, "webZoom", json::toDouble),
        .cover = json::getOptional<QByteArray>(json, "cover", json::toBytes),
        .framingMode = json::getOptional<PhotoFit>(json, "framingMode", toFit),
    };
}
