/*
 * Colours an SVG resource by replacing the word currentColor in its source before rendering it. A
 * name without a file yields a fully transparent pixmap of the usual size, not a null one.
 */
#include "console/SymbolImage.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/symbols/%1.svg").arg(name);
}

}  // namespace

bool hasSymbol(const QString& name) {
    return QFile::exists(resourcePath(name));
}

QPixmap symbolPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    QFile file(resourcePath(name));
    QByteArray svg;
    if (file.open(QIODevice::ReadOnly)) svg = file.readAll();
    // HexRgb carries no alpha, so the colour's transparency is applied as the painter's opacity
    // below.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    // The size is in logical units: 16 at ratio 1.5 gives 24 pixels.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        painter.setOpacity(color.alphaF());
        renderer.render(&painter);
    }
    // Set after painting, so that the renderer fills the pixmap in real pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon symbolIcon(const QString& name, const QColor& color, int size) {
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) icon.addPixmap(symbolPixmap(name, size, color, ratio));
    return icon;
}
