/*
 * Works out, from its arguments alone and without touching controller state, how a live item ends,
 * the picture's shape, a video's start and the next album photo.
 */
#include "controller/DeskRules.h"

#include <algorithm>
#include <cmath>

Clip liveView(Clip clip, const std::optional<Cue>& cue, bool resetHome) {
    if (cue) {
        clip.end = cue->end;
        clip.label = cue->name;
    }
    // This comes after the cue so that hold wins over the cue's end mode.
    if (resetHome) clip.end = EndMode::hold;
    return clip;
}

double outputAspect(const std::optional<QRectF>& screenFrame, std::optional<double> ratio) {
    if (screenFrame) return screenFrame->width() / std::max(screenFrame->height(), 1.0);
    const double value = ratio.value_or(16.0 / 9.0);
    return std::max(std::min(value, 6.0), 0.4);
}

bool endsByTimer(EndMode end) {
    return end == EndMode::black || end == EndMode::advance || end == EndMode::home;
}

namespace {

double nonNegative(double value) {
    // Not-a-number and minus infinity give 0; plus infinity passes through.
    return std::isfinite(value) || value > 0 ? std::max(value, 0.0) : 0.0;
}

}  // namespace

double cuePoint(double length, double start) {
    // A length of 10 with start 12 gives 9.9; a length of 0.05 gives 0, not -0.05.
    return std::min(nonNegative(nonNegative(length) - 0.1), nonNegative(start));
}

std::optional<qsizetype> nextAlbumIndex(const QList<Clip>& album, const QUuid& current) {
    if (album.size() < 2) return std::nullopt;
    for (qsizetype i = 0; i < album.size(); ++i)
        if (album[i].id == current) return (i + 1) % album.size();
    return std::nullopt;
}

bool storedSafeMode(const QVariant& stored) {
    return stored.typeId() == QMetaType::Bool ? stored.toBool() : true;
}
