/*
 * Renders symbols and the logo into pixmaps for a given pixel ratio. Sizes are multiplied by the
 * ratio for drawing, then the ratio is stored on the pixmap so that it still takes up the size
 * asked for: 16 at a ratio of 1.5 is drawn as 24 pixels and shown as 16.
 */
#include "kit/SymbolIcon.h"

#include "media/SymbolImage.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap symbolPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap = QPixmap::fromImage(symbolImage(name, QSize(pixels, pixels), color));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon symbolIcon(const QString& name, const QColor& color, int size) {
    QIcon icon;
    // One pixmap for normal and one for double density, from which QIcon picks.
    for (qreal ratio : {1.0, 2.0}) icon.addPixmap(symbolPixmap(name, size, color, ratio));
    return icon;
}

QPixmap logoMark(int size, qreal devicePixelRatio) {
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    // A new pixmap's content is undefined, so it is cleared before the drawing goes on top.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/symbols/HeaderMark.svg"));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter);
    painter.end();
    // Set after painting, so the painter works in raw pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
