#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// The program's own symbol drawings, one per symbol name its shelves use
// ("scissors", "photo.stack", "seal", "heart.square", "photo", "film",
// "rectangle.on.rectangle", "globe"), the slide canvas's badges use ("house.fill",
// "arrow.turn.down.right") and the console's bars use, drawn at
// `size` in one colour on transparency. A null image for a name without a drawing.
QImage symbolImage(const QString& name, QSize size, const QColor& color);
