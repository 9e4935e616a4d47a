/*
 * Flips web control on the remote with each click, then takes its label, colour and visibility
 * from the remote's state when changed arrives.
 */
#include "remote_panel/RemoteWebSwitch.h"

#include "kit/Theme.h"
#include "remote/PhoneRemote.h"
#include "remote_panel/RemoteColours.h"

RemoteWebSwitch::RemoteWebSwitch(PhoneRemote& remote, QWidget* parent) : QPushButton(parent), remote_(remote) {
    setObjectName(QStringLiteral("remoteWebSwitch"));
    setToolTip(QStringLiteral("配对手机可预览、操作和切出本项目网页。处理私密内容前请关闭。"));
    connect(this, &QPushButton::clicked, this, [this] { remote_.setWebEnabled(!remote_.webEnabled); });
    connect(&remote_, &PhoneRemote::changed, this, &RemoteWebSwitch::refresh, Qt::QueuedConnection);
    refresh();
}

void RemoteWebSwitch::refresh() {
    const bool on = remote_.webEnabled;
    setText(on ? QStringLiteral("停止看控") : QStringLiteral("手机看控"));
    setStyleSheet(
        QStringLiteral("QPushButton{color:%1;}").arg(Theme::css(on ? RemoteColours::orange() : Theme::accent())));
    // Hidden from the constructor on while no phone is online; an explicit hide holds even when
    // the parent is shown.
    setVisible(remote_.online);
}
