/*
 * Turns a title, a symbol and a size class into a round button, and redraws it only when its face
 * or its enabled state changes. setFace() and changeEvent() both end in restyle(), which rebuilds
 * icon and style sheet from the stored values.
 */
#include "console/TransportKey.h"

#include "kit/SymbolIcon.h"
#include "kit/Theme.h"

#include <QEvent>

TransportKey::TransportKey(const QString& title, const QString& icon, bool primary, std::function<void()> action,
                           QWidget* parent)
    : QPushButton(parent), primary_(primary) {
    const int face = primary ? 38 : 30;
    setFixedSize(face, face);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The key owns the callback, and an empty one makes a click do nothing.
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    setFace(title, icon);
}

void TransportKey::setFace(const QString& title, const QString& icon) {
    // Owners may call this on every refresh; an unchanged face costs no new icon or style sheet.
    if (title_ == title && icon_ == icon) return;
    title_ = title;
    icon_ = icon;
    setToolTip(title);
    setAccessibleName(title);
    restyle();
}

void TransportKey::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) restyle();
    QPushButton::changeEvent(event);
}

void TransportKey::restyle() {
    const int face = primary_ ? 38 : 30;
    const int symbol = primary_ ? 17 : 14;
    QColor ink = primary_ ? Theme::deskBase() : QColor(Qt::white);
    QColor circle = primary_ ? Theme::accent() : Theme::deskRaised();
    if (!isEnabled()) {
        ink.setAlphaF(primary_ ? 0.6f : 0.3f);
        circle.setAlphaF(0.4f);
    }
    setIcon(symbolIcon(icon_, ink, symbol));
    setIconSize(QSize(symbol, symbol));
    // Half the face makes the circle: 38 gives a radius of 19, 30 gives 15. The sizes must match
    // the constructor's.
    setStyleSheet(QStringLiteral("QPushButton{background:%1;border:none;border-radius:%2px;}"
                                 "QPushButton:pressed{background:%3;}")
                      .arg(Theme::css(circle))
                      .arg(face / 2)
                      .arg(Theme::css(circle.darker(120))));
}
