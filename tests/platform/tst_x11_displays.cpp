#include "ToolRun.h"
#include "platform/DisplayLayout.h"
#include "platform/X11Displays.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

// Runs on the session's X server: one output split into the RandR monitors
// OPERATOR (primary, 1280 by 800 at 0,0) and GUEST (1920 by 1080 at 1280,0).
// Every test leaves GUEST where it found it.
class X11DisplaysTest : public QObject {
    Q_OBJECT

    static QString xrandr(const QStringList& arguments) {
        return QString::fromUtf8(runTool("xrandr", arguments).output);
    }
    // The server replaces no monitor in place: it goes first.
    static void placeGuest(const QString& origin) {
        xrandr({"--delmonitor", "GUEST"});
        xrandr({"--setmonitor", "GUEST", "1920/508x1080/286" + origin, "none"});
    }
    static std::optional<ProjectorDisplay> find(const DisplayLayout& layout, const QString& identity) {
        for (const ProjectorDisplay& display : layout.displays)
            if (display.identity == identity) return display;
        return std::nullopt;
    }

  private slots:
    void cleanup() { placeGuest("+1280+0"); }

    void readsTheMonitorsAsDisplays() {
        X11Displays system;
        QVERIFY(system.hasRandR());
        const DisplayLayout layout = system.read({});
        QCOMPARE(layout.displays.size(), 2);
        const auto operatorScreen = find(layout, "OPERATOR");
        const auto guest = find(layout, "GUEST");
        QVERIFY(operatorScreen && guest);
        QCOMPARE(layout.main, operatorScreen->id);
        QVERIFY(!operatorScreen->mirrored && !guest->mirrored);
        QCOMPARE(guest->name, QStringLiteral("外接显示器 1"));
        // The operator's screen is main and no panel is built in: only the guest is offered.
        QCOMPARE(layout.targets(), QList<ProjectorDisplay>{*guest});

        // The window system's screens lead to the same ids, and lend their names.
        QHash<quint32, QString> names;
        for (QScreen* screen : QGuiApplication::screens())
            if (const auto id = system.displayID(screen)) names.insert(*id, "屏幕 " + screen->name());
        QCOMPARE(names.value(guest->id), QStringLiteral("屏幕 GUEST"));
        QCOMPARE(find(system.read(names), "GUEST")->name, QStringLiteral("屏幕 GUEST"));
    }

    void unplugAndReplugAreTopologyChanges() {
        X11Displays system;
        const quint32 guestID = find(system.read({}), "GUEST")->id;
        QSignalSpy changes(&system, &Displays::topologyChanged);
        xrandr({"--delmonitor", "GUEST"});
        QTRY_VERIFY(changes.count() >= 1);
        const DisplayLayout unplugged = system.read({});
        QVERIFY(!find(unplugged, "GUEST"));
        QVERIFY(unplugged.targets().isEmpty());

        const int before = int(changes.count());
        placeGuest("+1280+0");
        QTRY_VERIFY(changes.count() > before);
        const auto back = find(system.read({}), "GUEST");
        QVERIFY(back);
        QCOMPARE(back->id, guestID);
    }

    void extendPlacesAMirroredGuestBesideTheOperator() {
        placeGuest("+0+0");
        X11Displays system;
        const DisplayLayout mirrored = system.read({});
        const auto guest = find(mirrored, "GUEST");
        const auto operatorScreen = find(mirrored, "OPERATOR");
        QVERIFY(guest && operatorScreen);
        QVERIFY(guest->mirrored && operatorScreen->mirrored);
        QCOMPARE(guest->leader, operatorScreen->id);
        QCOMPARE(operatorScreen->leader, 0u);
        QCOMPARE(mirrored.memberToDetach(*guest), guest->id);

        QSignalSpy changes(&system, &Displays::topologyChanged);
        DisplayLayout::extend(system, *guest);
        QTRY_VERIFY(changes.count() >= 1);
        QVERIFY(!find(system.read({}), "GUEST")->mirrored);
        const QString monitors = xrandr({"--listmonitors"});
        QVERIFY2(monitors.contains("GUEST 1920/508x1080/286+1280+0"), qPrintable(monitors));
        // Standing alone now: extending again changes nothing.
        DisplayLayout::extend(system, *find(system.read({}), "GUEST"));
    }

    void withoutRandRTheScreensStandAlone() {
        // No X server to ask: the window system's screens are listed, none mirrored.
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":99999");
        X11Displays system;
        qputenv("DISPLAY", display);
        QVERIFY(!system.hasRandR());
        const DisplayLayout layout = system.read({});
        QCOMPARE(layout.displays.size(), QGuiApplication::screens().size());
        for (const ProjectorDisplay& shown : layout.displays) QVERIFY(!shown.mirrored && shown.leader == 0);
        QCOMPARE(layout.main, system.displayID(QGuiApplication::primaryScreen()).value());
        // The guest screen is offered, and extending it changes nothing.
        QCOMPARE(layout.targets().size(), 1);
        DisplayLayout::extend(system, layout.targets().first());
    }
};

QTEST_MAIN(X11DisplaysTest)
#include "tst_x11_displays.moc"
