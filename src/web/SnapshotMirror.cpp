#include "web/SnapshotMirror.h"

#include "web/EnginePicture.h"
#include "web/WebRules.h"

#include <QWebEngineView>

SnapshotMirror::SnapshotMirror(Clock& clock) : clock_(clock) {}

void SnapshotMirror::start(QObject* view, int pixelWidth) {
    stop();
    page_ = qobject_cast<QWebEngineView*>(view);
    width_ = mirrorWidth(pixelWidth);
    if (!page_) return;
    // The first picture now: a restart shows no black in between.
    snapshot();
    schedule();
}

void SnapshotMirror::stop() {
    next_.cancel();
    page_ = nullptr;
    width_ = 0;
    if (!frame().isNull()) publish(QImage());
}

void SnapshotMirror::schedule() {
    next_ = clock_.after(frame().isNull() ? firstPicturePause : pause, this, [this] {
        if (!page_) return;
        snapshot();
        schedule();
    });
}

void SnapshotMirror::snapshot() {
    // A view that no surface shows hands back its old picture: skip it.
    if (!page_->graphicsProxyWidget() || page_->width() <= 1 || page_->height() <= 1) return;
    // Until the engine's picture covers the view (a new document, a new
    // size) the view shows its clear colour: the guests keep the last picture.
    if (const EnginePicture* picture = EnginePicture::of(page_); picture && !picture->painted()) return;
    const QPixmap shot = page_->grab();
    if (shot.isNull()) return;
    QImage picture = shot.toImage();
    if (picture.width() > width_) picture = picture.scaledToWidth(width_, Qt::FastTransformation);
    publish(std::move(picture));
}
