#include "console/Console.h"
#include "console/ConsoleWindow.h"
#include "controller/DeskRig.h"

#include <QDialog>
#include <QtTest>

class ConsoleWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void opensAsTheDeskSceneWithItsSizes() {
        DeskRig rig;
        ConsoleWindow window(*rig.desk);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), QStringLiteral("desk"));
        QCOMPARE(window.windowTitle(), QStringLiteral("TalvikOrvane"));
        QCOMPARE(window.size(), QSize(1160, 790));
        QCOMPARE(window.minimumSize(), QSize(940, 655));
        window.resize(600, 400);
        QCOMPARE(window.size(), QSize(940, 655));
    }

    void freshStartOpensOnTheAlbumShelfWithNothingOpen() {
        DeskRig rig;
        ConsoleWindow window(*rig.desk);
        window.show();
        const ConsoleState& state = window.console().state();
        QCOMPARE(state.shelf, Shelf::album);
        QVERIFY(!state.rafflePage && !state.flow && !state.checks && !state.config && !state.transfer);
        QVERIFY(!state.drill && !state.editing && !state.dialog);
        QVERIFY(!state.largeMonitor && !state.managing);
        QCOMPARE(state.selection, AssetSelection{});
        QVERIFY(!window.findChild<QDialog*>());
    }

    void closingTheWindowEndsThePhonePairing() {
        DeskRig rig;
        {
            ConsoleWindow window(*rig.desk);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
        }
        QVERIFY(rig.remote);
        QCOMPARE(rig.remote->stops, QStringList{QStringLiteral("未开启")});
    }
};

QTEST_MAIN(ConsoleWindowTest)
#include "tst_console_window.moc"
