/*
 * Paints one slide in a fixed order: the base, the posed layers, the captions, then the guides if
 * they are wanted. The playback supplies the pictures, the plan and each layer's pose at `now`.
 * Boxes and offsets in the plan are fractions of the page and are multiplied by the canvas size
 * here. Helpers that change the painter's state save and restore it, so one step affects the next
 * only by what it has drawn.
 */
#include "slides/SlideCanvas.h"

#include "media/SymbolImage.h"
#include "slides/SlidePlayback.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor guideColour(0, 255, 255);
constexpr double guideRadius = 3;
constexpr double badgePadding = 2;
constexpr double badgeSymbol = 11;  // points, as the small bold caption it stands in for

// The text face of captions: the Chinese family the console uses.
QFont captionFont(double pixels, const QPaintDevice* device) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"), QGuiApplication::font().family()});
    font.setWeight(QFont::DemiBold);
    // Points on this device, so the caption is `pixels` high whatever its resolution.
    const int dpi = device ? std::max(device->logicalDpiY(), 1) : 72;
    // Forty pixels at 96 dpi become 30 points. The lower limit is there because Qt accepts only
    // point sizes above 0.
    font.setPointSizeF(std::max(pixels * 72.0 / dpi, 0.01));
    return font;
}

void paintBase(QPainter& painter, const SlideCanvas& canvas) {
    const QImage& base = canvas.playback.frame().base;
    // The size is compared after rounding, so a canvas of 1280.4 × 720.3 accepts a fitted base of
    // 1280 × 720. One left over from another size does not match, and the full base is scaled
    // instead.
    if (!canvas.fittedBase.isNull() && canvas.fittedBase.size() == canvas.size.toSize()) {
        painter.drawImage(QPointF(0, 0), canvas.fittedBase);
        return;
    }
    if (base.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), canvas.size), base);
    painter.restore();
}

void paintLayers(QPainter& painter, const SlideCanvas& canvas) {
    const double w = canvas.size.width();
    const double h = canvas.size.height();
    const SlideFrame& frame = canvas.playback.frame();
    for (const SlideLayer& layer : canvas.playback.plan().layers) {
        const auto art = frame.art.constFind(layer.id);
        if (art == frame.art.constEnd() || art->isNull()) continue;
        const LayerPose pose = canvas.playback.pose(layer.id, canvas.now);
        // A layer that is fully transparent or fully wiped away would draw nothing, so its
        // transforms are skipped.
        if (pose.opacity <= 0 || pose.wipeX <= 0 || pose.wipeY <= 0) continue;
        const QRectF& box = layer.box;
        const double W = box.width() * w;
        const double H = box.height() * h;
        // The turning point in pixels from the box's corner. With left 0.2, width 0.4 and centre
        // 0.5 it lies at 0.75 of W, so it need not be the middle of the box. The test avoids
        // dividing by a zero width.
        const double pivotX = box.width() > 0 ? (layer.center.x() - box.left()) / box.width() * W : W / 2;
        const double pivotY = box.height() > 0 ? (layer.center.y() - box.top()) / box.height() * H : H / 2;
        // Saved for each layer, since otherwise the transforms would add up and the intersecting
        // clips would cut into the layers that follow.
        painter.save();
        // The painter applies the last transform first: the pivot moves to the origin, the layer
        // turns, the pivot moves back, and only then is the whole placed on the page. In another
        // order the layer would swing around a different point.
        painter.translate(w * (box.left() + pose.dx), h * (box.top() + pose.dy));
        painter.translate(pivotX, pivotY);
        painter.rotate(pose.angle);
        painter.translate(-pivotX, -pivotY);
        painter.setOpacity(pose.opacity);
        // The wipe keeps the layer's bottom-left corner and turns with it.
        painter.setClipRect(QRectF(0, H * (1 - pose.wipeY), W * pose.wipeX, H * pose.wipeY), Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, W, H), *art);
        painter.restore();
    }
}

void paintCaptions(QPainter& painter, const SlideCanvas& canvas) {
    const double w = canvas.size.width();
    const double h = canvas.size.height();
    for (const SlideCaption& caption : canvas.playback.plan().captions) {
        const LayerPose cover = canvas.playback.pose(caption.cover, canvas.now);
        // The caption shows as far as its cover is gone. A cover with opacity 1 that is wiped to
        // 0.5 across gives 1 - 0.5 = 0.5; a cover in full view gives 0 and the caption is skipped.
        const double opacity = 1 - std::min({cover.opacity, cover.wipeX, cover.wipeY});
        if (opacity <= 0) continue;
        const QRectF& box = caption.box;
        const QSizeF room(box.width() * w * 0.86, box.height() * h);
        if (room.isEmpty()) continue;
        // One line, shrunk to fit down to a quarter of its size.
        const double full = box.height() * h * 0.55;
        QFont font = captionFont(full, painter.device());
        const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(caption.text);
        // With a full height of 40 and room for 300, a text 400 wide is set at 30. One 2000 wide
        // would need 6 but stops at 10, and is shortened with an ellipsis below.
        if (width > room.width()) font = captionFont(std::max(full * room.width() / width, full / 4), painter.device());
        // Measured again because the font may just have changed, and the shortening must use the
        // widths that will be drawn.
        const QFontMetricsF metrics(font, painter.device());
        const QString line = metrics.elidedText(caption.text, Qt::ElideRight, room.width());
        const QRectF place(QPointF(box.center().x() * w - room.width() / 2, box.center().y() * h - room.height() / 2),
                           room);
        painter.save();
        painter.setOpacity(opacity);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(place, Qt::AlignCenter | Qt::TextSingleLine, line);
        painter.restore();
    }
}

void paintBadge(QPainter& painter, QPointF centre, const QString& symbol) {
    // Comes to 19 × 15 units whatever the slide's size; half the height as corner radius makes the
    // ends round.
    const QSizeF capsule(badgeSymbol + 2 * badgePadding + 4, badgeSymbol + 2 * badgePadding);
    const QRectF outline(centre - QPointF(capsule.width() / 2, capsule.height() / 2), capsule);
    QPainterPath path;
    path.addRoundedRect(outline, capsule.height() / 2, capsule.height() / 2);
    painter.fillPath(path, QColor(0, 0, 0, int(0.7 * 255)));
    const QImage mark = symbolImage(symbol, QSize(int(badgeSymbol), int(badgeSymbol)), Qt::white);
    painter.drawImage(centre - QPointF(badgeSymbol / 2, badgeSymbol / 2), mark);
}

void paintGuides(QPainter& painter, const SlideCanvas& canvas) {
    const double w = canvas.size.width();
    const double h = canvas.size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashes(guideColour, 1);
    // Dash lengths count in pen widths, so at width 1 this is 4 units drawn and 3 left open.
    dashes.setDashPattern({4, 3});
    for (const SlideButton& button : canvas.playback.plan().buttons) {
        const QRectF box(button.box.left() * w, button.box.top() * h, button.box.width() * w, button.box.height() * h);
        // Stroked inside its bounds: the line's half width in from every edge.
        painter.setPen(dashes);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), guideRadius, guideRadius);
        // Page 0 gets the house and other pages the arrow. A button without a page has only its
        // outline, so the value is read after this test.
        if (button.page)
            paintBadge(painter, box.center(),
                       *button.page == 0 ? QStringLiteral("house.fill") : QStringLiteral("arrow.turn.down.right"));
    }
    painter.restore();
}

}  // namespace

void SlideCanvas::paint(QPainter& painter) const {
    paintBase(painter, *this);
    paintLayers(painter, *this);
    paintCaptions(painter, *this);
    // Both the view and the playback must ask for guides; they come last so that no layer or
    // caption covers them.
    if (interactive && playback.guides()) paintGuides(painter, *this);
}
