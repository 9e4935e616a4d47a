#include "console/Console.h"
#include "console/ConsoleWindow.h"
#include "controller/DeskRig.h"
#include "raffle_panel/RafflePanel.h"

#include <QDialog>
#include <QPointer>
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

    // The raffle panel's working state belongs to one project.
    void anotherProjectGetsAFreshRafflePanel() {
        DeskRig rig;
        ConsoleWindow window(*rig.desk);
        window.show();
        window.console().change([](ConsoleState& state) { state.rafflePage = true; });
        QCoreApplication::processEvents();
        QPointer<RafflePanel> first = window.findChild<RafflePanel*>();
        QVERIFY(first && first->isVisible());
        first->change([](RafflePanelState& state) {
            state.tab = QStringLiteral("中奖名单");
            state.search = QStringLiteral("12");
        });
        rig.desk->nameProject(QStringLiteral("第二场"), true);
        QTRY_VERIFY(!first);
        auto* fresh = window.findChild<RafflePanel*>();
        QVERIFY(fresh && fresh->isVisible());
        QCOMPARE(fresh->state().tab, QStringLiteral("背景与名称"));
        QVERIFY(fresh->state().search.isEmpty());
    }

    // While a draw rolls the console's keys do nothing, even where they would
    // otherwise act (the shelf's cards shown, not the raffle page).
    void shortcutsWaitWhileADrawRolls() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        rig.add(Clip{.url = rig.file("a.png"), .section = Shelf::album});
        rig.add(Clip{.url = rig.file("b.png"), .section = Shelf::album});
        ConsoleWindow window(*rig.desk);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Console& console = window.console();
        desk.raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        QCoreApplication::processEvents();
        console.change([](ConsoleState& state) { state.rafflePage = false; });
        QCoreApplication::processEvents();
        QVERIFY(desk.isDrawing() && !console.state().rafflePage);
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(console.state().selection.ids.isEmpty());

        desk.raffleShow = RaffleShow{.phase = RaffleShow::Phase::result};
        QCoreApplication::processEvents();
        console.change([](ConsoleState& state) { state.rafflePage = false; });
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(console.state().selection.ids.size(), 2);
    }

    // Cutting a raffle cue from the running order opens the raffle page and
    // closes the running order.
    void aRaffleCueOpensTheRafflePage() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip logo = rig.add(Clip{.url = rig.file("logo.png")});
        const Cue draw{.clipID = logo.id, .name = QStringLiteral("抽奖"), .raffle = true};
        desk.library.modify([&](LibraryState& state) { state.projects.front().cues = QList<Cue>{draw}; });
        ConsoleWindow window(*rig.desk);
        window.show();
        Console& console = window.console();
        console.change([](ConsoleState& state) { state.flow = true; });
        QCoreApplication::processEvents();
        desk.take(Target{.project = rig.projectID(), .clip = logo, .cue = draw});
        QTRY_VERIFY(console.state().rafflePage);
        QVERIFY(!console.state().flow);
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
