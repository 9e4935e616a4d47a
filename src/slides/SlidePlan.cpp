/*
 * Converts slide plans to JSON and back, each record type through its own toJson() and fromJson().
 * A plan nests its captions, layers and buttons, and a button nests its actions, so decoding one
 * plan runs through all of them. encodePlans() and decodePlans() wrap a whole list as bytes. Key
 * names and number layouts must stay the same on both sides of each pair, or data already written
 * can no longer be read.
 */
#include "slides/SlidePlan.h"

#include <algorithm>

namespace {

// [x, y]
Json fromPoint(const QPointF& point) {
    return Json::array({json::fromDouble(point.x()), json::fromDouble(point.y())});
}

QPointF toPoint(const Json& value) {
    // Checked before indexing, so a list that is too short or too long is refused instead of being
    // read in part.
    if (!value.is_array() || value.size() != 2) throw JsonDecodingError("expected a point");
    return QPointF(json::toDouble(value[0]), json::toDouble(value[1]));
}

// [[x, y], [width, height]]
Json fromRect(const QRectF& rect) {
    // The second pair is the size, not the opposite corner: a box at (0.1, 0.2) that is 0.3 wide
    // and 0.4 high becomes [[0.1, 0.2], [0.3, 0.4]]. toRect() reads it the same way.
    return Json::array({fromPoint(rect.topLeft()), fromPoint(QPointF(rect.width(), rect.height()))});
}

QRectF toRect(const Json& value) {
    if (!value.is_array() || value.size() != 2) throw JsonDecodingError("expected a rectangle");
    const QPointF origin = toPoint(value[0]);
    const QPointF size = toPoint(value[1]);
    return QRectF(origin.x(), origin.y(), size.x(), size.y());
}

int toInt(const Json& value) {
    const qint64 whole = json::toInteger(value);
    // Tested while still 64 bits wide, because narrowing first would lose the excess: 2147483648
    // is refused here rather than turned into another number.
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        throw JsonDecodingError("integer out of range");
    return int(whole);
}

}  // namespace

Json SlideAction::toJson() const {
    Json object = Json::object();
    object["kind"] = json::fromString(kind);
    object["target"] = json::fromString(target);
    object["seconds"] = json::fromDouble(seconds);
    object["delay"] = json::fromDouble(delay);
    object["dx"] = json::fromDouble(dx);
    object["dy"] = json::fromDouble(dy);
    return object;
}

SlideAction SlideAction::fromJson(const Json& json) {
    json::requireObject(json);
    // Designated initialisers must follow the order in which the fields are declared. A field left
    // out would quietly take its default, so a new one has to be added both here and in toJson().
    return SlideAction{
        .kind = json::toString(json::required(json, "kind")),
        .target = json::toString(json::required(json, "target")),
        .seconds = json::toDouble(json::required(json, "seconds")),
        .delay = json::toDouble(json::required(json, "delay")),
        .dx = json::toDouble(json::required(json, "dx")),
        .dy = json::toDouble(json::required(json, "dy")),
    };
}

Json SlideButton::toJson() const {
    Json object = Json::object();
    object["id"] = json::fromString(id);
    object["box"] = fromRect(box);
    // The page is the one optional value of a button and is read back with getOptional(). Page 0
    // is a real target, so it must not be used to mean that there is none.
    json::putOptional(object, "page", page, [](int value) { return Json(value); });
    object["actions"] = json::recordsToJson(actions);
    return object;
}

SlideButton SlideButton::fromJson(const Json& json) {
    json::requireObject(json);
    return SlideButton{
        .id = json::toString(json::required(json, "id")),
        .box = toRect(json::required(json, "box")),
        .page = json::getOptional<int>(json, "page", toInt),
        .actions = json::recordsFromJson<SlideAction>(json::required(json, "actions")),
    };
}

Json SlideLayer::toJson() const {
    Json object = Json::object();
    object["id"] = json::fromString(id);
    object["box"] = fromRect(box);
    object["center"] = fromPoint(center);
    object["black"] = black;
    return object;
}

SlideLayer SlideLayer::fromJson(const Json& json) {
    json::requireObject(json);
    return SlideLayer{
        .id = json::toString(json::required(json, "id")),
        .box = toRect(json::required(json, "box")),
        .center = toPoint(json::required(json, "center")),
        .black = toInt(json::required(json, "black")),
    };
}

Json SlideCaption::toJson() const {
    Json object = Json::object();
    object["cover"] = json::fromString(cover);
    object["box"] = fromRect(box);
    object["text"] = json::fromString(text);
    return object;
}

SlideCaption SlideCaption::fromJson(const Json& json) {
    json::requireObject(json);
    return SlideCaption{
        .cover = json::toString(json::required(json, "cover")),
        .box = toRect(json::required(json, "box")),
        .text = json::toString(json::required(json, "text")),
    };
}

Json SlidePlan::toJson() const {
    Json object = Json::object();
    object["captions"] = json::recordsToJson(captions);
    object["base"] = base;
    object["layers"] = json::recordsToJson(layers);
    object["buttons"] = json::recordsToJson(buttons);
    // Sorted, so that the same plan always gives the same bytes.
    QStringList hidden(initiallyHidden.begin(), initiallyHidden.end());
    // A QSet has no fixed order of iteration, and it may differ from one run to the next.
    std::sort(hidden.begin(), hidden.end());
    object["initiallyHidden"] = json::fromStrings(hidden);
    object["limited"] = json::fromBool(limited);
    return object;
}

SlidePlan SlidePlan::fromJson(const Json& json) {
    json::requireObject(json);
    // Kept in a named list because the set below is built from two iterators, which must belong to
    // the same object. Names that occur twice merge in the set.
    const QStringList hidden = json::toStrings(json::required(json, "initiallyHidden"));
    return SlidePlan{
        .captions = json::recordsFromJson<SlideCaption>(json::required(json, "captions")),
        .base = toInt(json::required(json, "base")),
        .layers = json::recordsFromJson<SlideLayer>(json::required(json, "layers")),
        .buttons = json::recordsFromJson<SlideButton>(json::required(json, "buttons")),
        .initiallyHidden = QSet<QString>(hidden.begin(), hidden.end()),
        .limited = json::toBool(json::required(json, "limited")),
    };
}

// The plans are written in list order with no index of their own, so a plan is identified only by
// its position.
QByteArray encodePlans(const QList<SlidePlan>& plans) {
    return json::dump(json::recordsToJson(plans));
}

// Decodes all or nothing: an exception from any record leaves the caller without a list.
QList<SlidePlan> decodePlans(const QByteArray& bytes) {
    return json::recordsFromJson<SlidePlan>(json::parse(bytes));
}
