/*
 * Keeps the facts of a loaded movie and grabs single stills from it on a pool thread, after
 * clamping the requested time to what the movie can give.
 */
#include "media/PreparedMovie.h"

#include "media/MovieFile.h"

#include <QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {
constexpr double endMargin = 0.15;
}

PreparedMovie::PreparedMovie(QUrl full, QUrl picture, bool hasAudio, double length, QTransform transform)
    : full(std::move(full)), picture(std::move(picture)), hasAudio(hasAudio), length(length), transform(transform) {}

double frameRequestTime(double seconds, double length) {
    const double last = length - endMargin;
    // NaN fails every ordering test, so it is checked by name. A 0.1 s movie gives last = -0.05
    // and therefore 0.
    const double latest = std::isnan(last) || last < 0 ? 0 : last;
    const double wanted = std::isnan(seconds) || seconds < 0 ? 0 : seconds;
    return std::min(latest, wanted);
}

QFuture<std::optional<QImage>> PreparedMovie::frame(double seconds) const {
    // Path and time are copied out here so the task never touches this object, which may be gone
    // before the task runs.
    const QString path = full.toLocalFile();
    const double at = frameRequestTime(seconds, length);
    return QtConcurrent::run([path, at]() -> std::optional<QImage> {
        const std::unique_ptr<MovieFile> file = MovieFile::open(path);
        if (!file) return std::nullopt;
        return file->frameAt(at, QSize(frameWidthLimit, frameHeightLimit));
    });
}
