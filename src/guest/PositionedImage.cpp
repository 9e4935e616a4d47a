#include "guest/PositionedImage.h"

#include "media/BlurFill.h"
#include "media/PictureGeometry.h"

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
    if (image.cacheKey() == image_.cacheKey() && placement == placement_ && blur == blur_ && crops == crops_)
        return false;
    image_ = image;
    placement_ = placement;
    blur_ = blur;
    crops_ = crops;
    prepare();
    update();
    return true;
}

void PositionedImage::resizeEvent(QResizeEvent*) {
    prepare();
}

void PositionedImage::prepare() {
    const QSizeF view = size();
    target_ = placed(framed(image_.size(), view, crops_), view, placement_);
    const QSize pixels = target_.size().toSize();
    // Enlarged far beyond the view, only the visible part is worth scaling, at paint time.
    const bool prescale = !image_.isNull() && !pixels.isEmpty() && pixels != image_.size() &&
                          target_.width() * target_.height() <= 2 * view.width() * view.height();
    scaled_ = prescale ? image_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : QImage();
    backdrop_ = blur_ ? blurFill(image_, view, blurRadius(view.width())) : QImage();
}

void PositionedImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (image_.isNull()) return;
    if (!backdrop_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF view = size();
        const QSizeF enlarged = view * backdropEnlargement;
        painter.drawImage(
            QRectF(QPointF((view.width() - enlarged.width()) / 2, (view.height() - enlarged.height()) / 2), enlarged),
            backdrop_);
    }
    if (target_.isEmpty()) return;
    if (!scaled_.isNull() || target_.size().toSize() == image_.size()) {
        painter.drawImage(QPointF(std::round(target_.left()), std::round(target_.top())),
                          scaled_.isNull() ? image_ : scaled_);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target_, image_);
}
