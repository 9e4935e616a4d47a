/*
 * Answers questions about one project, stores it as JSON and derives new projects from it. Clips
 * are owned by the project and referred to by id, from homeID and from the cues, so a lookup may
 * find nothing and the callers get an empty optional. A template keeps the running order without
 * material, while a copy with fresh ids keeps the material and has to relink those references.
 */
#include "library/Project.h"

#include <QHash>

#include <algorithm>
#include <cmath>

PhotoFit Project::fit(const Clip& clip) const {
    // Framing choices count for album photos alone; a clip on another shelf is shown whole even if
    // it has a framingMode.
    if (clip.shelf() != Shelf::album) return PhotoFit::fit;
    // The clip's own choice wins, then the project's, then automatic.
    return clip.framingMode.value_or(photoFit.value_or(PhotoFit::automatic));
}

double Project::interval() const {
    if (!albumSeconds) return 5;
    // Tested before the clamp, because a NaN compares false with both bounds and would come
    // through unchanged.
    if (std::isnan(*albumSeconds)) return 1;
    // 0.2 becomes 1 and 7200 becomes 3600; an infinite value is limited too.
    return std::clamp(*albumSeconds, 1.0, 3600.0);
}

std::optional<Clip> Project::home() const {
    if (!homeID) return std::nullopt;
    const auto found =
        std::find_if(clips.begin(), clips.end(), [this](const Clip& clip) { return clip.id == *homeID; });
    // homeID may name a clip that is no longer in the list; that reads as having no home.
    if (found == clips.end()) return std::nullopt;
    return *found;
}

// Copies of the matching clips, in project order; changing them does not change the project.
QList<Clip> Project::items(Shelf shelf) const {
    QList<Clip> shelved;
    for (const Clip& clip : clips)
        if (clip.shelf() == shelf) shelved.append(clip);
    return shelved;
}

QList<Cue> Project::sequence() const {
    // Absent cues and an empty list look the same here, though they are distinct in the field
    // itself.
    return cues.value_or(QList<Cue>());
}

Json Project::toJson() const {
    Json object = Json::object();
    object["id"] = json::fromUuid(id);
    object["name"] = json::fromString(name);
    object["clips"] = json::recordsToJson(clips);
    object["wraps"] = wraps;
    json::putOptional(object, "homeID", homeID, json::fromUuid);
    json::putOptional(object, "albumSeconds", albumSeconds, json::fromDouble);
    json::putOptional(object, "blurFill", blurFill, json::fromBool);
    json::putOptional(object, "raffle", raffle, [](const Raffle& value) { return value.toJson(); });
    json::putOptional(object, "photoFit", photoFit, json::fromEnum<PhotoFit>);
    json::putOptional(object, "cues", cues, json::recordsToJson<Cue>);
    json::putOptional(object, "venue", venue, json::fromString);
    json::putOptional(object, "ratio", ratio, json::fromDouble);
    json::putOptional(object, "safeInset", safeInset, json::fromDouble);
    json::putOptional(object, "fallback", fallback, json::fromBool);
    return object;
}

Project Project::fromJson(const Json& json) {
    return Project{
        .id = json::toUuid(json::required(json, "id")),
        .name = json::toString(json::required(json, "name")),
        .clips = json::recordsFromJson<Clip>(json::required(json, "clips")),
        .wraps = json::toBool(json::required(json, "wraps")),
        .homeID = json::getOptional<QUuid>(json, "homeID", json::toUuid),
        .albumSeconds = json::getOptional<double>(json, "albumSeconds", json::toDouble),
        .blurFill = json::getOptional<bool>(json, "blurFill", json::toBool),
        .raffle = json::getOptional<Raffle>(json, "raffle", Raffle::fromJson),
        .photoFit = json::getOptional<PhotoFit>(
            json, "photoFit", [](const Json& value) { return json::toEnum<PhotoFit>(value, photoFitFromRawValue); }),
        .cues = json::getOptional<QList<Cue>>(json, "cues", json::recordsFromJson<Cue>),
        .venue = json::getOptional<QString>(json, "venue", json::toString),
        .ratio = json::getOptional<double>(json, "ratio", json::toDouble),
        .safeInset = json::getOptional<double>(json, "safeInset", json::toDouble),
        .fallback = json::getOptional<bool>(json, "fallback", json::toBool),
    };
}

std::optional<Target> Project::target(const Cue& cue) const {
    // The raffle flag is tested first, so a raffle cue needs no clip and a clipID it still carries
    // is ignored.
    if (cue.raffle) return Target{.project = id, .clip = raffleStandIn(cue), .cue = cue};
    if (!cue.clipID) return std::nullopt;
    const auto found =
        std::find_if(clips.begin(), clips.end(), [&cue](const Clip& clip) { return clip.id == *cue.clipID; });
    // A cue whose clip is gone has no target, just like one without material.
    if (found == clips.end()) return std::nullopt;
    return Target{.project = id, .clip = *found, .cue = cue, .album = cue.album};
}

namespace {

// Replaces the cue's own name, which may tell of the original event. Positions count from 1, so
// the second cue reads "环节 2" followed by its shelf's title, or by "待指定" when it has none.
QString templateCueName(const Cue& cue, qsizetype position) {
    if (cue.raffle) return QStringLiteral("现场抽奖");
    const QString shelf = cue.shelf ? title(*cue.shelf) : QStringLiteral("待指定");
    return QStringLiteral("环节 %1 · %2").arg(position).arg(shelf);
}

// A default raffle wearing the look of `raffle`: none of its roster, prizes or rounds.
Raffle lookOf(const Raffle& raffle) {
    // Starts from a default raffle and copies selected fields, so a field later added to Raffle
    // stays out of templates until it is listed here.
    Raffle look;
    look.textStyles = raffle.textStyles;
    look.ink = raffle.ink;
    look.defaultTextColor = raffle.defaultTextColor;
    look.batches = raffle.batches;
    look.advanced = raffle.advanced;
    return look;
}

}  // namespace

Project Project::makeTemplate() const {
    QList<Cue> shape;
    const QList<Cue> order = sequence();
    for (qsizetype index = 0; index < order.size(); ++index) {
        const Cue& cue = order[index];
        // The clipID and note are left out and the id is new: the cue keeps its kind, end mode and
        // shelf but points at no material.
        shape.append(Cue{.name = templateCueName(cue, index + 1),
                         .end = cue.end,
                         .album = cue.album,
                         .raffle = cue.raffle,
                         .shelf = cue.shelf});
    }
    // Clips, homeID and venue are left at their initializers, and the id with them. The cues are
    // set even when the source has none, as an empty list.
    return Project{
        .name = QStringLiteral("新婚礼 · 模板"),
        .wraps = wraps,
        .albumSeconds = albumSeconds,
        .blurFill = blurFill,
        .raffle = raffle ? std::optional<Raffle>(lookOf(*raffle)) : std::nullopt,
        .photoFit = photoFit,
        .cues = shape,
        .ratio = ratio,
        .safeInset = safeInset,
        .fallback = fallback,
    };
}

// Gives the project, its clips and its cues new ids, so that the copy can stand beside the
// original without sharing one.
Project Project::withFreshIds() const {
    Project copy = *this;
    copy.id = QUuid::createUuid();
    QHash<QUuid, QUuid> renamed;
    for (Clip& clip : copy.clips) {
        const QUuid fresh = QUuid::createUuid();
        // The old id must be recorded before it is overwritten, since the links below still use
        // it. The clips therefore have to be done before homeID and the cues.
        renamed.insert(clip.id, fresh);
        clip.id = fresh;
    }
    const auto relinked = [&](const std::optional<QUuid>& old) -> std::optional<QUuid> {
        // A link to a clip outside this project is dropped rather than copied, so no old clip id
        // survives in homeID or a cue.
        if (!old || !renamed.contains(*old)) return std::nullopt;
        return renamed.value(*old);
    };
    copy.homeID = relinked(homeID);
    if (copy.cues)
        for (Cue& cue : *copy.cues) {
            cue.id = QUuid::createUuid();
            // For example, if clip A became B, a cue that showed A now shows B; a cue without a
            // clip stays without one.
            cue.clipID = relinked(cue.clipID);
        }
    return copy;
}
