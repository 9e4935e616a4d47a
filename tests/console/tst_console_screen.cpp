/*
 * Drives the console through its real buttons and judges the result by pixels on the guest screen.
 * Each test sets up a GuestRig, opens a ConsoleWindow on the rig's desk, puts something on air and
 * then polls until the expected state or colour arrives. Going live and being painted happen at
 * different moments, so the tests wait for the desk's state first and for the centre pixel after
 * it. Clips that the desk should already know at start are written to the rig's settings in the
 * callback given to the GuestRig constructor.
 */
#include "console/ConsoleWindow.h"
#include "controller/MovieMaker.h"
#include "guest/GuestRig.h"
#include "guest/LocalVideoMonitor.h"
#include "guest/Screenshot.h"
#include "library/LibraryState.h"
#include "slides/PptxBuilder.h"
#include "slides/SlideFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

// The console over the real screens of the headless session: the operator
// starts projection from the header, cuts what is on standby from the standby
// bar and blacks the guest screen out and back, and cuts a converted slide
// deck, all seen on the GUEST monitor.
class ConsoleScreenTest : public QObject {
    Q_OBJECT

    static QColor centreOf(const QImage& image) { return image.pixelColor(image.rect().center()); }

    // A GIF that flashes red and blue, four frames a second, looping for ever.
    static QUrl flashingGif(const QTemporaryDir& dir) {
        // The file names have to fit the numbered pattern flash%d.png, through which ffmpeg reads
        // both pictures as one sequence. At four frames a second each colour stays for 250 ms.
        QImage frame(320, 180, QImage::Format_RGB32);
        frame.fill(Qt::red);
        frame.save(dir.filePath("flash1.png"));
        frame.fill(Qt::blue);
        frame.save(dir.filePath("flash2.png"));
        const QString gif = dir.filePath("flashing.gif");
        // An empty URL reports that ffmpeg failed; the caller checks for it before using the clip.
        if (!media_files::ffmpeg({"-framerate", "4", "-i", dir.filePath("flash%d.png"), "-loop", "0", gif})) return {};
        return QUrl::fromLocalFile(gif);
    }
    // Both colours show at the centre of `picture` within a few seconds.
    static bool flashes(const std::function<QImage()>& picture) {
        // One picture shows only one colour, so each sighting is remembered across polls until
        // both have been seen.
        bool red = false, blue = false;
        // qWaitFor keeps handling events between polls, which lets an animation in this same
        // process move on. A full red and blue cycle takes half a second, so the limit of 5 s
        // covers about ten.
        return QTest::qWaitFor(
            [&] {
                const QColor seen = centreOf(picture());
                red = red || near(seen, Qt::red, 8);
                blue = blue || near(seen, Qt::blue, 8);
                return red && blue;
            },
            5000);
    }

  private slots:
    void projectsCutsAndBlacksOutFromTheConsole() {
        // Declared outside the callback because the test later needs the same clips, with the same
        // ids, that were stored.
        Clip red, green, blue;
        GuestRig rig([&](GuestRig& r) {
            LibraryState stored = LibraryState::load(r.defaults);
            red = Clip{.url = r.photo("red.png", Qt::red)};
            green = Clip{.url = r.photo("green.png", Qt::green)};
            // A failing QVERIFY inside this lambda leaves only the lambda, not the test function.
            QVERIFY(makeMovie(r.dir.filePath("blue.mp4"), "blue", 4, false, "640x360"));
            blue = Clip{.url = QUrl::fromLocalFile(r.dir.filePath("blue.mp4"))};
            stored.projects.front().clips << red << green << blue;
            QVERIFY(!stored.save(r.defaults));
        });
        // Confirms that the desk has read the stored library, so the test stops here if the
        // seeding above did not work.
        QCOMPARE(rig.desk->project().clips.size(), 3);

        ConsoleWindow window(*rig.desk);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* start = window.findChild<QAbstractButton*>("projectionButton");
        // This button is the form for one target and no guest window, so its being visible also
        // shows that the rig offers exactly one target.
        QVERIFY(start && start->isVisible());
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rig.window() && rig.window()->isVisible(), 10000);
        QCOMPARE(rig.window()->geometry(), guestArea);
        // The screenshots below are taken of guestArea, and an overlapping console would put its
        // own pixels in them.
        QVERIFY(!guestArea.intersects(window.frameGeometry()));

        rig.desk->queue(Target{.project = rig.projectID(), .clip = red});
        auto* cut = window.findChild<QAbstractButton*>("takeCut");
        // A click on a disabled button does nothing, so the test waits for the queued clip to make
        // the button usable.
        QTRY_VERIFY(cut->isVisible() && cut->isEnabled());
        QTest::mouseClick(cut, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->liveID.get() == red.id, 10000);
        // liveID can change before the guest window has painted, so the picture gets a wait of its
        // own.
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::red, 2), 10000);
        // The console's monitor shows the same picture.
        auto* monitor = window.findChild<QWidget*>("monitorContent");
        QVERIFY(monitor);
        // grab() renders the widget itself and does not read the screen, so windows lying over the
        // console would not matter here.
        QTRY_VERIFY(near(centreOf(monitor->grab().toImage()), Qt::red, 2));

        auto* blackout = window.findChild<QAbstractButton*>("blackout");
        QTest::mouseClick(blackout, Qt::LeftButton);
        // The desk's flag has to flip within the click, hence no waiting; only the picture on the
        // guest screen may follow later.
        QVERIFY(rig.desk->isBlackedOut);
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::black, 2), 10000);
        QTest::mouseClick(blackout, Qt::LeftButton);
        QVERIFY(!rig.desk->isBlackedOut);
        // Red comes back without a second cut, so the blackout covered the live clip and did not
        // end it.
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::red, 2), 10000);

        // A video: the monitor shows its own copy of the playing picture.
        rig.desk->queue(Target{.project = rig.projectID(), .clip = blue});
        QTRY_VERIFY(cut->isVisible() && cut->isEnabled());
        QTest::mouseClick(cut, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->liveID.get() == blue.id, 10000);
        // Encoded video does not return colours exactly, so blue is compared with 8 where the
        // photo used 2.
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::blue, 8), 10000);
        // Looking the widget up by type shows that a LocalVideoMonitor now carries this name. The
        // pointer taken for the photo is not used again.
        QTRY_VERIFY(window.findChild<LocalVideoMonitor*>("monitorContent"));
        QTRY_VERIFY(near(centreOf(window.findChild<QWidget*>("monitorContent")->grab().toImage()), Qt::blue, 8));
    }

    // The first cut of the process from the running order: the row of the cue
    // on standby, cut from the standby bar, turns live ("在播", highlighted)
    // and leaves standby.
    void aCueCutFromStandbyShowsLiveInItsRow() {
        Cue opening;
        GuestRig rig([&](GuestRig& r) {
            LibraryState stored = LibraryState::load(r.defaults);
            const Clip red{.url = r.photo("red.png", Qt::red)};
            // The cue is stored with its id, which is how the test recognises it once it is on
            // air.
            opening = Cue::made(red);
            opening.name = QStringLiteral("开场");
            stored.projects.front().clips << red;
            stored.projects.front().cues = QList<Cue>{opening};
            QVERIFY(!stored.save(r.defaults));
        });
        ConsoleWindow window(*rig.desk);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The click on the cue's row below is expected to lead to standby, and the test relies on
        // safe mode for that.
        QVERIFY(rig.desk->safeMode);
        auto* flow = window.findChild<QAbstractButton*>("flowButton");
        QVERIFY(flow);
        QTest::mouseClick(flow, Qt::LeftButton);
        // Looks the row up again at each use, so no pointer is kept while the list changes.
        const auto row = [&] { return window.findChild<QWidget*>("cueRow"); };
        QTRY_VERIFY(row() && row()->isVisible());
        QTest::mouseClick(row()->findChild<QAbstractButton*>("cueMain"), Qt::LeftButton);
        QTRY_VERIFY(row() && row()->findChild<QLabel*>("cueStandby"));

        auto* cut = window.findChild<QAbstractButton*>("takeCut");
        QTRY_VERIFY(cut->isVisible() && cut->isEnabled());
        QTest::mouseClick(cut, Qt::LeftButton);
        // Projection is never started in this test; it checks the desk's active cue and the row,
        // not the guest screen.
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->activeCue.get() && rig.desk->activeCue->value().id == opening.id, 10000);
        QTRY_VERIFY(row() && row()->findChild<QLabel*>("cueLive"));
        QVERIFY(row()->property("live").toBool());
        // Checked without waiting: once the row shows the live label, the standby label must
        // already be gone.
        QVERIFY(!row()->findChild<QLabel*>("cueStandby"));
    }

    // An animated GIF cut as a still plays on the guest screen and in the monitor.
    void anAnimatedStillPlaysOnBothScreens() {
        GuestRig rig;
        const QUrl gif = flashingGif(rig.dir);
        QVERIFY(!gif.isEmpty());
        ConsoleWindow window(*rig.desk);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(rig.project());
        const Clip clip = rig.add(Clip{.url = gif, .end = EndMode::hold});
        // Cuts through the rig and not the standby bar, since only playback matters here.
        QVERIFY(rig.cut(clip));
        QVERIFY(flashes([] { return screenshot(guestArea); }));
        // The lambda below uses the widget without a null check, so the widget has to exist before
        // polling starts.
        QTRY_VERIFY(window.findChild<QWidget*>("monitorContent"));
        QVERIFY(flashes([&] { return window.findChild<QWidget*>("monitorContent")->grab().toImage(); }));
    }

    void aConvertedDeckCutFromTheStandbyBarShowsItsFirstPage() {
        SlideFixture fixture;
        fixture.isolate();
        PptxBuilder builder;
        // The two slides differ in colour, so the centre pixel tells the first page from the
        // second.
        builder.boxSlide(QColor(220, 30, 30), QRectF(0, 0, 1, 1)).boxSlide(QColor(30, 30, 220), QRectF(0, 0, 1, 1));
        const QString file = fixture.path(QStringLiteral("talk.pptx"));
        QVERIFY(builder.write(file));
        const Clip deck{.url = QUrl::fromLocalFile(file), .section = Shelf::slides};
        GuestRig rig(
            [&](GuestRig& r) {
                LibraryState stored = LibraryState::load(r.defaults);
                stored.projects.front().clips << deck;
                QVERIFY(!stored.save(r.defaults));
            },
            QStringLiteral("soffice"));

        ConsoleWindow window(*rig.desk);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(rig.project());

        rig.desk->queue(Target{.project = rig.projectID(), .clip = deck});
        auto* cut = window.findChild<QAbstractButton*>("takeCut");
        QTRY_VERIFY(cut->isVisible() && cut->isEnabled());
        QTest::mouseClick(cut, Qt::LeftButton);
        // The deck has to be converted before it can go live, so this wait is 60 s where the other
        // cuts allow 10 s.
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->liveID.get() == deck.id, 60000);
        QVERIFY(rig.desk->interaction.get());
        // Pages count from zero, so index 0 is the red slide.
        QCOMPARE(rig.desk->interaction.get()->index(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), QColor(220, 30, 30), 12), 10000);
    }
};

// Widgets and screenshots need a full QApplication, which this macro creates.
QTEST_MAIN(ConsoleScreenTest)
#include "tst_console_screen.moc"
