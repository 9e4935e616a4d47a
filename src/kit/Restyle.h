#pragma once

#include <QString>
#include <QWidget>

// Sets a widget's style sheet only when it differs: every setting re-polishes
// the widget and its children, and the console redraws on every change.
inline void restyle(QWidget& widget, const QString& css) {
    if (widget.styleSheet() != css) widget.setStyleSheet(css);
}
