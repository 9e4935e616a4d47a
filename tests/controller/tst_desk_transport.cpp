/*
 * Checks what happens to an item once it is live: dwell, pause, seek, restart, stop and the end
 * modes. The helpers put a generated photo or movie on screen and let queued work finish, then the
 * tests act on the desk or report events through the fake pipeline. Time passes only by advancing
 * the rig's clock, so limits can be checked to a hundredth of a second. Seeks finish only when the
 * test says so, which separates asking for a position from reaching it.
 */
#include "controller/DeskRig.h"
#include "controller/MovieMaker.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// One queued step may queue another, so a single pass is not enough. A fixed number of passes also
// suits the checks that nothing happened, where there is no condition to wait for.
void settle() {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

}  // namespace

// The live transport and the end of an item on a controller over fakes and
// the manual clock.
class DeskTransportTest : public QObject {
    Q_OBJECT

    QTemporaryDir media_;
    QUrl movie_;

    static void cut(DeskRig& rig, const Clip& clip) {
        rig.add(clip);
        rig.desk->play(clip, rig.projectID());
        // A timeout is recorded as a failure but leaves only this lambda, so the calling test goes
        // on. The wait takes real time and uses up none of an image's dwell.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(rig.desk->liveID.get(), std::optional(clip.id), 10000); }();
        settle();
    }
    // The caller chooses end mode and dwell, this fills in the file. The clip is returned because
    // the caller needs its id to compare with liveID.
    static Clip takePhoto(DeskRig& rig, Clip clip, const QString& name) {
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(rig.dir.filePath(name));
        clip.url = QUrl::fromLocalFile(rig.dir.filePath(name));
        cut(rig, clip);
        return clip;
    }
    // The 10 s movie without sound, so that it plays at once.
    Clip takeVideo(DeskRig& rig, Clip clip) {
        clip.url = movie_;
        cut(rig, clip);
        return clip;
    }
    // Looked up on each call, because a cut between videos can move the live item to another
    // pipeline; a kept reference could then point to the outgoing one.
    static FakeMediaPipeline& live(DeskRig& rig) { return rig.livePipeline(); }

  private slots:
    void initTestCase() {
        QVERIFY(makeMovie(media_.filePath("silent.mp4"), "blue", 10, false));
        movie_ = QUrl::fromLocalFile(media_.filePath("silent.mp4"));
    }

    // A timed image ends when its dwell runs out: here end mode black, so
    // the guest screen goes black and names the finished clip.
    void dwell_data() {
        // A fresh dwell is kept between 0.5 s and 3600 s: 0.1 becomes 0.5, 7200 becomes 3600, and
        // 12 stays as it is.
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("dwell");
        QTest::newRow("0.1 s counts as 0.5 s") << 0.1 << 0.5;
        QTest::newRow("7200 s counts as 3600 s") << 7200.0 << 3600.0;
        QTest::newRow("12 s") << 12.0 << 12.0;
    }
    void dwell() {
        QFETCH(double, seconds);
        QFETCH(double, dwell);
        DeskRig rig;
        const Clip clip = takePhoto(rig, Clip{.end = EndMode::black, .seconds = seconds}, "a.jpg");
        QVERIFY(rig.desk->timedImage());
        // Stops a hundredth short of the end, where the clip must still be live; the next
        // hundredth must end it. For the first row that means live at 0.49 and gone at 0.5.
        rig.clock.advance(dwell - 0.01);
        QCOMPARE(rig.desk->liveID.get(), clip.id);
        rig.clock.advance(0.01);
        QVERIFY(!rig.desk->liveID.get());
        QCOMPARE(rig.desk->finishedCue.get(), clip.id);
    }

    void pausedDwellResumesWithWhatWasLeft() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = takePhoto(rig, Clip{.end = EndMode::black, .seconds = 10}, "a.jpg");
        // 8 of the 10 s are used, so 2 remain. The 500 s spent paused count for nothing, and after
        // the resume the clip is live at 1.99 and gone at 2.
        rig.clock.advance(8);
        desk.toggle();
        QVERIFY(desk.paused);
        rig.clock.advance(500);
        QCOMPARE(desk.liveID.get(), clip.id);
        desk.toggle();
        rig.clock.advance(1.99);
        QCOMPARE(desk.liveID.get(), clip.id);
        rig.clock.advance(0.01);
        QVERIFY(!desk.liveID.get());

        // What is left is not clamped: 0.2 s stays 0.2 s.
        const Clip again = takePhoto(rig, Clip{.end = EndMode::black, .seconds = 10}, "b.jpg");
        rig.clock.advance(9.8);
        desk.toggle();
        desk.toggle();
        rig.clock.advance(0.2);
        QVERIFY(desk.liveID.get() != again.id);
    }

    void restartGivesAFullDwell() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = takePhoto(rig, Clip{.end = EndMode::black, .seconds = 4}, "a.jpg");
        rig.clock.advance(3);
        // 3 of the 4 s are gone. If restart kept the old deadline, the image would vanish after
        // one more second and not last the 3.9 checked next.
        desk.restart();
        rig.clock.advance(3.9);
        QCOMPARE(desk.liveID.get(), clip.id);
        rig.clock.advance(0.1);
        QVERIFY(!desk.liveID.get());
    }

    // A negative saved value is an offset from the real duration, which encoding may leave
    // slightly off 10 s: -0.04 means about 9.96. The last column tells whether the seek reaches
    // the pipeline at all.
    void seek_data() {
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("saved");
        QTest::addColumn<bool>("asked");
        QTest::newRow("inside") << 3.0 << 3.0 << true;
        QTest::newRow("beyond the end") << 25.0 << -0.04 << true;  // duration − 0.04
        QTest::newRow("negative") << -2.0 << 0.0 << true;
        QTest::newRow("not a number") << std::nan("") << 1.5 << false;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.5 << false;
    }
    void seek() {
        QFETCH(double, to);
        DeskRig rig;
        Desk& desk = *rig.desk;
        takeVideo(rig, Clip{});
        // Both values are markers: a refused seek, such as NaN or infinity, must leave 1.5 as
        // saved and -1 as requested, a position no accepted seek asks for.
        desk.savedPosition = 1.5;
        live(rig).requested = -1;
        desk.seek(to);
        QFETCH(double, saved);
        QCOMPARE(desk.savedPosition, saved < 0 ? desk.duration + saved : saved);
        QFETCH(bool, asked);
        if (!asked) {
            QCOMPARE(live(rig).requested, -1.0);
            return;
        }
        QCOMPARE(live(rig).requested, desk.savedPosition);
        QVERIFY(!live(rig).playing);
        live(rig).settle();
        settle();
        QVERIFY(live(rig).playing);  // the seek completed for this item and token
        QCOMPARE(desk.position(), desk.savedPosition);
    }

    void onlyTheLatestSeekOfTheSameItemCompletes() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        takeVideo(rig, Clip{});
        desk.seek(3);
        desk.seek(6);  // interrupts the first
        // The report for the overtaken seek arrives although 6 is now wanted; resuming here would
        // play from the wrong place.
        live(rig).reach(3);
        settle();
        QVERIFY(!live(rig).playing);
        live(rig).reach(6);
        settle();
        QVERIFY(live(rig).playing);

        // A seek overtaken by a new operation token resumes nothing.
        desk.seek(2);
        // The seek itself still lands at 2, but its token is out of date, so its completion may
        // not start playback.
        desk.invalidateOperation();
        live(rig).reach(2);
        settle();
        QVERIFY(!live(rig).playing);
    }

    void restartAndStopUseTheStartPoint() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // In the 10 s movie a start of 30 is pulled back to 0.1 s before the end, about 9.9. Stop
        // and restart both seek there; after the seek, stop stays paused and restart plays.
        takeVideo(rig, Clip{.start = 30});  // starts beyond its length
        QCOMPARE(desk.cuePoint(), desk.duration - 0.1);
        desk.stopVideo();
        QVERIFY(desk.paused);
        QCOMPARE(desk.savedPosition, desk.duration - 0.1);
        live(rig).settle();
        settle();
        QVERIFY(!live(rig).playing);
        desk.restart();
        QVERIFY(!desk.paused);
        live(rig).settle();
        settle();
        QVERIFY(live(rig).playing);
    }

    void lateEndOfItemIsIgnored() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        takeVideo(rig, Clip{});
        const MediaPlayer::Item first = desk.player.currentItem();
        // The same file again, but a new item in the player, so an end reported for the first item
        // must not finish the second clip.
        const Clip second = takeVideo(rig, Clip{});
        desk.itemEnded(first);
        QVERIFY(!desk.ended);
        QCOMPARE(desk.liveID.get(), second.id);

        // Nor while a take is being prepared.
        const Clip waiting = rig.add(Clip{.url = movie_});
        desk.play(waiting, rig.projectID());
        QVERIFY(desk.pending());
        // This time the item is the current one, but a take is pending; acting on its end could
        // black out or change the screen just before the new clip arrives.
        desk.itemEnded(desk.player.currentItem());
        QVERIFY(!desk.ended);
    }

    void endModes_data() {
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("resetHome");
        QTest::newRow("hold") << int(EndMode::hold) << false;
        QTest::newRow("repeat") << int(EndMode::repeatOne) << false;
        QTest::newRow("black") << int(EndMode::black) << false;
        QTest::newRow("home") << int(EndMode::home) << false;
        // With resetHome set, the end of the video is treated as hold, so it keeps its last
        // picture instead of moving on.
        QTest::newRow("advance taken as home holds") << int(EndMode::advance) << true;
    }
    void endModes() {
        QFETCH(int, end);
        QFETCH(bool, resetHome);
        DeskRig rig;
        Desk& desk = *rig.desk;
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(rig.dir.filePath("home.png"));
        const Clip home = rig.add(Clip{.url = QUrl::fromLocalFile(rig.dir.filePath("home.png"))});
        desk.library.modify([&](LibraryState& s) { s.projects.front().homeID = home.id; });
        const Clip clip = takeVideo(rig, Clip{.end = EndMode(end)});
        // Set by hand after the take, as if the video had been put on by a return home; the home
        // case below shows that such a return sets the flag.
        desk.resetHome = resetHome;

        live(rig).reachEnd();
        settle();
        const EndMode mode = resetHome ? EndMode::hold : EndMode(end);
        switch (mode) {
            case EndMode::hold:
                QVERIFY(desk.ended && desk.paused);
                QCOMPARE(desk.liveID.get(), clip.id);
                // From held, toggle replays from the start point.
                desk.toggle();
                QVERIFY(!desk.ended && !desk.paused);
                break;
            case EndMode::repeatOne:
                // The clip has no start of its own, so repeating means a seek to 0; playback goes
                // on once that seek has landed.
                QCOMPARE(live(rig).requested, 0.0);
                live(rig).settle();
                settle();
                QVERIFY(live(rig).playing);
                QVERIFY(!desk.ended);
                break;
            case EndMode::black:
                QVERIFY(!desk.liveID.get() && !desk.movie);
                QCOMPARE(desk.finishedCue.get(), clip.id);
                break;
            case EndMode::home:
                // Home is a photo that goes through a take of its own, so it becomes live only
                // after loading and has to be waited for.
                QTRY_COMPARE(desk.liveID.get(), std::optional(home.id));
                QVERIFY(desk.resetHome);
                break;
            case EndMode::advance:
                break;
        }
    }
};

// Creates only a core application: QImage, events and the fakes used here need no window system.
QTEST_GUILESS_MAIN(DeskTransportTest)
#include "tst_desk_transport.moc"
