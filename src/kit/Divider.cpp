/*
 * Draws a line one pixel thick by fixing the size across its direction, and leaves its length to
 * the layout.
 */
#include "kit/Divider.h"

#include "kit/Theme.h"

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QFrame(parent) {
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
    setStyleSheet(QStringLiteral("background:%1;border:none;").arg(Theme::css(Theme::hairline())));
}
