#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The console's symbol images: our own SVGs, one per symbol name, drawn in
// the colour asked for (the files paint with currentColor).
QPixmap symbolPixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 1);
QIcon symbolIcon(const QString& name, const QColor& color, int size = 16);
// True when the resource holds a picture of that name.
bool hasSymbol(const QString& name);
