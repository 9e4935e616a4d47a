// The displays the guest window can go to, read again whenever the screens
// or the display arrangement change.
#include "controller/Desk.h"

#include "platform/Displays.h"

#include <QGuiApplication>
#include <QScreen>

void Desk::followScreens() {
    connect(&displays, &Displays::topologyChanged, this, &Desk::displaysChanged);
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app) return;
    // Qt's counterpart of the screen-parameters notification: screens come and
    // go, the primary moves, a screen changes its geometry.
    auto follow = [this](QScreen* screen) { connect(screen, &QScreen::geometryChanged, this, &Desk::displaysChanged); };
    for (QScreen* screen : QGuiApplication::screens()) follow(screen);
    connect(app, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        displaysChanged();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &Desk::displaysChanged);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &Desk::displaysChanged);
}

void Desk::displaysChanged() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QHash<quint32, QString> names;
    for (const QScreen* screen : screens)
        if (const std::optional<quint32> id = displays.displayID(screen)) names.insert(*id, screen->name());
    projectorTargets = displays.read(names).targets();
    followGuestDisplay(screens);
}
