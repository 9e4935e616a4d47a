/*
 * Drives a flat button that mirrors the remote's state and opens a popover beneath itself. A
 * change in the remote queues a refresh, which restyles the button and updates the popover if
 * there is one. The first click creates the popover; later clicks hide or show the same one, and a
 * window resize moves it while it is visible.
 */
#include "remote_panel/RemoteButton.h"

#include "kit/SymbolIcon.h"
#include "kit/Theme.h"
#include "remote/PhoneRemote.h"
#include "remote_panel/RemoteColours.h"
#include "remote_panel/RemotePopover.h"

#include <QEvent>

RemoteButton::RemoteButton(PhoneRemote& remote, QWidget* parent) : QPushButton(parent), remote_(remote) {
    setObjectName(QStringLiteral("remoteButton"));
    setFlat(true);
    setFont(Theme::font(Theme::TextStyle::callout));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(QStringLiteral("扫码遥控这台电脑，手机与电脑可使用不同网络"));
    connect(this, &QPushButton::clicked, this, &RemoteButton::toggle);
    // Queued: a burst of field writes redraws once.
    connect(&remote_, &PhoneRemote::changed, this, &RemoteButton::refresh, Qt::QueuedConnection);
    refresh();
}

bool RemoteButton::shown() const {
    return popover_ && popover_->isVisible();
}

void RemoteButton::refresh() {
    const bool online = remote_.online;
    // Online takes precedence over active, so the accent colour appears only while the remote is
    // active without being online.
    const QColor colour = online ? RemoteColours::green() : remote_.active ? Theme::accent() : QColor(Qt::white);
    setText(online ? QStringLiteral("手机已连") : QStringLiteral("手机遥控"));
    setIcon(symbolIcon(online ? QStringLiteral("iphone.radiowaves.left.and.right") : QStringLiteral("iphone"), colour));
    setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;padding:0 4px;}").arg(Theme::css(colour)));
    setProperty("tint", colour.name());
    // The size is fixed, so it has to be taken anew after the text, icon and style have changed.
    setFixedSize(sizeHint());
    if (popover_) popover_->refresh();
}

void RemoteButton::toggle() {
    if (!popover_) {
        popover_ = new RemotePopover(remote_, window());
        connect(popover_, &RemotePopover::hideRequested, popover_, &QWidget::hide);
        window()->installEventFilter(this);
    }
    if (popover_->isVisible()) {
        popover_->hide();
        return;
    }
    popover_->refresh();
    place();
    popover_->show();
    popover_->raise();
}

// Under the button, kept inside the window.
void RemoteButton::place() {
    QWidget* host = window();
    popover_->fitHeight();
    const QPoint below = mapTo(host, QPoint(width() / 2, height()));
    // With a window 400 wide, a popover 300 wide and the button's centre at 350, left would be 200
    // and is clamped to 100. The inner max keeps the upper bound at 0 or more, as std::clamp
    // requires, when the popover is wider than the window.
    const int left = std::clamp(below.x() - popover_->width() / 2, 0, std::max(0, host->width() - popover_->width()));
    popover_->move(left, below.y() + 4);
}

bool RemoteButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::Resize && shown()) place();
    return QPushButton::eventFilter(watched, event);
}
