#pragma once

#include <QColor>

// The theme colour of the console, sRGB (0.5, 0.82, 0.81) at full opacity.
inline const QColor accent = QColor::fromRgbF(0.5f, 0.82f, 0.81f);
