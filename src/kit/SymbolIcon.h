#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's symbol drawings as the console's widgets take them: a pixmap
// at a size in points for the screen's pixel ratio, or an icon.
QPixmap symbolPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 1);
QIcon symbolIcon(const QString& name, const QColor& color, int size = 16);
// The product's logo mark, in its own colours.
QPixmap logoMark(int size, qreal devicePixelRatio = 1);
