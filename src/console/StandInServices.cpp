/*
 * Answers both slide requests with a future that has already failed, so the caller meets the
 * refusal where it handles the future's exception.
 */
#include "console/StandInServices.h"

#include "base/ShowError.h"

#include <QtConcurrent>

namespace {

const QString noSlides = QStringLiteral("此版本暂不支持幻灯片。");

}  // namespace

QFuture<PreparedSlides> StandInSlideDecks::convert(const QUrl&) {
    return QtFuture::makeExceptionalFuture<PreparedSlides>(ShowError(noSlides));
}

QFuture<std::shared_ptr<SlidePlayback>> StandInSlideDecks::open(const PreparedSlides&) {
    return QtFuture::makeExceptionalFuture<std::shared_ptr<SlidePlayback>>(ShowError(noSlides));
}
