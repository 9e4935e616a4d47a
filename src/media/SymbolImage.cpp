/*
 * Renders a symbol from the program's resources as a shape, then recolours it through its alpha.
 */
#include "media/SymbolImage.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

QImage symbolImage(const QString& name, QSize size, const QColor& color) {
    const QString path = QStringLiteral(":/symbols/%1.svg").arg(name);
    if (!QFile::exists(path)) return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and leftover alpha would be tinted along with the
    // strokes.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    // The drawings are black strokes: keep their coverage, take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The fill is weighted by existing alpha, so a half-covered edge pixel gets the colour at half
    // strength and edges stay smooth.
    painter.fillRect(image.rect(), color);
    return image;
}
