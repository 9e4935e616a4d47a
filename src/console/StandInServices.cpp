#include "console/StandInServices.h"

#include "base/ShowError.h"

#include <QtConcurrent>

namespace {

const QString noWebPages = QStringLiteral("此版本暂不支持网页素材。");
const QString noSlides = QStringLiteral("此版本暂不支持幻灯片。");

}  // namespace

void StandInWebPages::whenReady(const Clip&, std::function<void(std::optional<QString>)> ready) {
    ready(noWebPages);
}

QFuture<std::shared_ptr<SlidePlayback>> StandInSlideDecks::open(const PreparedSlides&) {
    return QtFuture::makeExceptionalFuture<std::shared_ptr<SlidePlayback>>(ShowError(noSlides));
}
