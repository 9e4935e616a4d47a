#include "console/Console.h"
#include "console/ConsoleWindow.h"
#include "controller/DeskRig.h"
#include "controller/FakeGuestOutput.h"
#include "controller/RaffleRig.h"
#include "library/ResumePoint.h"
#include "raffle_panel/RafflePanel.h"

#include <QDialog>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

// Every test creates its rig before its window. Locals are destroyed in reverse order, so the
// window goes first and does not outlive the desk it was given.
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
        // Qt holds a resize within the minimum size, so asking for 600 x 400 gives 940 x 655.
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
        // Lets the window act on the new state, so that the panel exists when it is looked up.
        QCoreApplication::processEvents();
        // A QPointer becomes null when its object is destroyed, which is how the test notices that
        // the old panel has gone.
        QPointer<RafflePanel> first = window.findChild<RafflePanel*>();
        QVERIFY(first && first->isVisible());
        // Moves the panel away from its starting state; otherwise a reused panel could not be told
        // from a new one.
        first->change([](RafflePanelState& state) {
            state.tab = QStringLiteral("中奖名单");
            state.search = QStringLiteral("12");
        });
        rig.desk->nameProject(QStringLiteral("第二场"), true);
        // The old panel may be destroyed only once events run, so this waits before looking for
        // the new one. An earlier lookup could find the old panel.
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
        // Two clips on the album shelf give Ctrl+A something to select, and the last check counts
        // exactly these two.
        rig.add(Clip{.url = rig.file("a.png"), .section = Shelf::album});
        rig.add(Clip{.url = rig.file("b.png"), .section = Shelf::album});
        ConsoleWindow window(*rig.desk);
        window.show();
        window.activateWindow();
        // Shortcuts reach only an active window, so without this wait an ignored key would prove
        // nothing.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Console& console = window.console();
        desk.raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        QCoreApplication::processEvents();
        // Closes the raffle page after the draw has begun, so that the draw itself is the only
        // thing left to hold the key back.
        console.change([](ConsoleState& state) { state.rafflePage = false; });
        QCoreApplication::processEvents();
        QVERIFY(desk.isDrawing() && !console.state().rafflePage);
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(console.state().selection.ids.isEmpty());

        // The counterpart of the first half: same page and same key, but with the phase at result
        // the selection fills.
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
        // The cue is put in the library before the window opens, so it is part of the running
        // order from the start.
        desk.library.modify([&](LibraryState& state) { state.projects.front().cues = QList<Cue>{draw}; });
        ConsoleWindow window(*rig.desk);
        window.show();
        Console& console = window.console();
        // The running order has to be open beforehand, or the check that it closes would pass
        // without any effect.
        console.change([](ConsoleState& state) { state.flow = true; });
        QCoreApplication::processEvents();
        desk.take(Target{.project = rig.projectID(), .clip = logo, .cue = draw});
        QTRY_VERIFY(console.state().rafflePage);
        // Not waited for: by the time the raffle page is open, the running order must already be
        // closed.
        QVERIFY(!console.state().flow);
    }

    void closingTheWindowEndsThePhonePairing() {
        DeskRig rig;
        {
            // The inner block destroys the window before the remote is examined, so stops made by
            // closing and by destruction both count.
            ConsoleWindow window(*rig.desk);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.close();
        }
        QVERIFY(rig.remote);
        // The loop below passes on an empty list, so this line is what requires at least one stop.
        QVERIFY(!rig.remote->stops.isEmpty());
        for (const QString& status : rig.remote->stops) QCOMPARE(status, QStringLiteral("未开启"));
    }

    // With the guest window open and a photo live, closing the console ends
    // the show: the live position stored, the guest window and the playback
    // gone, and the program told to quit (the guest window alone kept it running).
    void closingEndsTheShow() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // A real picture file, because the photo has to load and go live.
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(rig.dir.filePath("live.png")));
        const Clip photo = rig.add(Clip{.url = QUrl::fromLocalFile(rig.dir.filePath("live.png"))});
        desk.activeScreen = GuestScreen{QStringLiteral("GUEST"), QRectF(0, 0, 1920, 1080), 1};
        // The desk owns the fake through a unique_ptr and the fake reports to rig.guest, so the
        // count can still be read after the desk has dropped it.
        desk.output = std::make_unique<FakeGuestOutput>(rig.guest);
        desk.play(photo, rig.projectID());
        QTRY_COMPARE(desk.liveID.get(), std::optional(photo.id));
        ConsoleWindow window(desk);
        // The spy has to be connected before close(), which sends the signal before it returns.
        QSignalSpy ended(&window, &ConsoleWindow::showEnded);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY(window.close());
        QCOMPARE(ended.count(), 1);
        QVERIFY(!window.isVisible());
        QCOMPARE(rig.guest.alive, 0);
        QVERIFY(!desk.activeScreen.get() && !desk.liveID.get() && desk.still->isNull());
        // The stored point names the photo although the desk has already let go of it, so the
        // position has to be saved before the live state is cleared.
        const auto point = ResumePoint::fromJson(json::parse(rig.defaults.value("resume22").toByteArray()));
        QCOMPARE(point.clip, std::optional(photo.id));
        // With no draw rolling and no package being written, closing asks nothing.
        QVERIFY(rig.dialogs->alerts.isEmpty());
    }

    // A rolling draw is ended only when the operator says so.
    void closingDuringADrawAsksFirst() {
        RaffleRig raffle;
        Desk& desk = raffle.desk();
        ConsoleWindow window(desk);
        QSignalSpy ended(&window, &ConsoleWindow::showEnded);
        window.show();
        desk.presentRaffle(true);
        QVERIFY(desk.isDrawing());
        // Answers are button positions, queued before close() because the question is answered
        // inside that call. Here 0 is "继续抽奖", so the close is refused.
        raffle.rig->dialogs->alertAnswers = {0};
        QVERIFY(!window.close());
        QCOMPARE(raffle.rig->dialogs->alerts.size(), 1);
        QCOMPARE(raffle.rig->dialogs->alerts.first().buttons,
                 (QStringList{QStringLiteral("继续抽奖"), QStringLiteral("中止并关闭")}));
        QVERIFY(window.isVisible() && desk.isDrawing() && ended.isEmpty());

        // Position 1 is "中止并关闭": the draw is dropped and this same call closes the window.
        raffle.rig->dialogs->alertAnswers = {1};
        QVERIFY(window.close());
        QCOMPARE(ended.count(), 1);
        QVERIFY(!desk.raffleShow.get());
        QVERIFY(raffle.raffle().rounds.isEmpty());  // nothing drawn behind the operator's back
    }

    // A package being written is finished before the program quits.
    void closingWhileAPackageIsWrittenWaitsForIt() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        QThreadPool& pool = *QThreadPool::globalInstance();
        // The global pool is shared by the whole process, so its size is noted here and restored
        // after the package is written.
        const int workers = pool.maxThreadCount();
        pool.setMaxThreadCount(1);
        // The two semaphores work in opposite directions: held tells the test that the worker has
        // started, and hold keeps that worker waiting until the test lets it go.
        QSemaphore hold;
        QSemaphore held;
        // The one worker waits, so the package stays in writing until released.
        (void)QtConcurrent::run([&] {
            held.release();
            hold.acquire();
        });
        // Waits until the only worker is really occupied; the export started below then cannot run
        // yet.
        held.acquire();
        rig.dialogs->saveAnswers = {QUrl::fromLocalFile(rig.dir.filePath("包"))};
        desk.exportShow(false);
        QVERIFY(desk.writingPackage());
        ConsoleWindow window(desk);
        QSignalSpy ended(&window, &ConsoleWindow::showEnded);
        window.show();

        rig.dialogs->alertAnswers = {1};  // "写完后关闭"
        // close() returns false although the operator agreed, because the close is put off until
        // the writing is done.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible() && ended.isEmpty());
        // Frees the worker for the package. The wait below also runs the event loop, which the
        // delayed close needs.
        hold.release();
        // Waits for the package to be written and the put-off close to follow.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 20000);
        pool.setMaxThreadCount(workers);
        QVERIFY(!window.isVisible());
        QVERIFY(QFileInfo::exists(rig.dir.filePath("包/project.json")));
    }
};

QTEST_MAIN(ConsoleWindowTest)
#include "tst_console_window.moc"
