/*
 * Draws a still or an animation's current frame on black, with most of the scaling done ahead of
 * painting. setPicture and resizeEvent run prepare, which rebuilds the target rectangle, the
 * scaled copy and the backdrop. A new movie frame rebuilds only the first two, so the blur is not
 * computed again for it.
 */
#include "guest/PositionedImage.h"

#include "media/BlurFill.h"
#include "media/PictureGeometry.h"
#include "media/SmoothScale.h"

#include <QPainter>

#include <cmath>

namespace {

// The backdrop is enlarged so that its soft edges lie outside the view.
constexpr double backdropEnlargement = 1.12;

}  // namespace

PositionedImage::PositionedImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool PositionedImage::setPicture(const QImage& image, const Placement& placement, bool blur, bool crops) {
    // Cache keys tell whether two images share the same pixel data without reading it; an equal
    // picture loaded anew counts as a change.
    if (image.cacheKey() == still_.cacheKey() && placement == placement_ && blur == blur_ && crops == crops_)
        return false;
    // A change of placement, blur or crop alone leaves image_ as it is, so a running animation
    // does not jump back to its still.
    if (image.cacheKey() != still_.cacheKey()) image_ = image;
    still_ = image;
    placement_ = placement;
    blur_ = blur;
    crops_ = crops;
    prepare();
    update();
    return true;
}

void PositionedImage::setAnimation(const QByteArray& file) {
    // Compares the address and length of the buffer, not its bytes; equal bytes in another buffer
    // start the movie afresh.
    if (file.constData() == file_.constData() && file.size() == file_.size()) return;
    // The movie reads the device and the device reads file_, so they go in this order before the
    // bytes are replaced.
    movie_.reset();
    fileDevice_.reset();
    file_ = file;
    if (file_.isEmpty()) return;
    fileDevice_ = std::make_unique<QBuffer>(&file_);
    movie_ = std::make_unique<QMovie>(fileDevice_.get());
    // A count of 0 means the format cannot tell how many frames it has, so such a file is still
    // played.
    if (!movie_->isValid() || movie_->frameCount() == 1) {
        movie_.reset();
        fileDevice_.reset();
        return;
    }
    connect(movie_.get(), &QMovie::frameChanged, this, &PositionedImage::showFrame);
    movie_->start();
}

void PositionedImage::showFrame() {
    image_ = movie_->currentImage();
    prepareFrame();
    update();
}

void PositionedImage::resizeEvent(QResizeEvent*) {
    prepare();
}

void PositionedImage::prepare() {
    prepareFrame();
    backdrop_ = blur_ ? blurFill(still_, size(), blurRadius(size().width())) : QImage();
}

void PositionedImage::prepareFrame() {
    const QSizeF view = size();
    target_ = placed(framed(image_.size(), view, crops_), view, placement_);
    // For a view of 1000 x 500 the limit is 1,000,000 square pixels: a target of 1200 x 600
    // (720,000) is scaled here, one of 2000 x 1000 (2,000,000) while painting.
    const QSize pixels = target_.size().toSize();
    // Enlarged far beyond the view, only the visible part is worth scaling, at paint time.
    const bool prescale = !image_.isNull() && !pixels.isEmpty() && pixels != image_.size() &&
                          target_.width() * target_.height() <= 2 * view.width() * view.height();
    scaled_ = prescale ? smoothScaled(image_, pixels) : QImage();
}

void PositionedImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (image_.isNull()) return;
    if (!backdrop_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF view = size();
        const QSizeF enlarged = view * backdropEnlargement;
        // Centred: a view 1000 wide gives a backdrop 1120 wide that starts at -60.
        painter.drawImage(
            QRectF(QPointF((view.width() - enlarged.width()) / 2, (view.height() - enlarged.height()) / 2), enlarged),
            backdrop_);
    }
    if (target_.isEmpty()) return;
    // At its final size the picture is drawn from a whole pixel, since a fractional position would
    // blur it.
    if (!scaled_.isNull() || target_.size().toSize() == image_.size()) {
        painter.drawImage(QPointF(std::round(target_.left()), std::round(target_.top())),
                          scaled_.isNull() ? image_ : scaled_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target_, image_);
}
