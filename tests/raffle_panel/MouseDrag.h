/*
 * Simulates a left-button drag by sending press, move and release events straight to a widget,
 * with an optional callback after each move for checks in mid-drag.
 */
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <functional>

// A mouse drag from `from` to `to` in `steps` moves, with the button held.
inline void dragMouse(QWidget* widget, QPointF from, QPointF to, int steps = 4,
                      const std::function<void(int)>& between = {}) {
    auto send = [widget](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i) {
        // With four steps the moves land at 1/4, 2/4, 3/4 and exactly on the target.
        send(QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::LeftButton);
        if (between) between(i);
    }
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}
