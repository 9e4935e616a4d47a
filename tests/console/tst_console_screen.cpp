#include "console/ConsoleWindow.h"
#include "controller/MovieMaker.h"
#include "guest/GuestRig.h"
#include "guest/LocalVideoMonitor.h"
#include "guest/Screenshot.h"
#include "library/LibraryState.h"
#include "slides/PptxBuilder.h"
#include "slides/SlideFixture.h"

#include <QAbstractButton>
#include <QtTest>

// The console over the real screens of the headless session: the operator
// starts projection from the header, cuts what is on standby from the standby
// bar and blacks the guest screen out and back, and cuts a converted slide
// deck, all seen on the GUEST monitor.
class ConsoleScreenTest : public QObject {
    Q_OBJECT

    static QColor centreOf(const QImage& image) { return image.pixelColor(image.rect().center()); }

  private slots:
    void projectsCutsAndBlacksOutFromTheConsole() {
        Clip red, green, blue;
        GuestRig rig([&](GuestRig& r) {
            LibraryState stored = LibraryState::load(r.defaults);
            red = Clip{.url = r.photo("red.png", Qt::red)};
            green = Clip{.url = r.photo("green.png", Qt::green)};
            QVERIFY(makeMovie(r.dir.filePath("blue.mp4"), "blue", 4, false, "640x360"));
            blue = Clip{.url = QUrl::fromLocalFile(r.dir.filePath("blue.mp4"))};
            stored.projects.front().clips << red << green << blue;
            QVERIFY(!stored.save(r.defaults));
        });
        QCOMPARE(rig.desk->project().clips.size(), 3);

        ConsoleWindow window(*rig.desk);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* start = window.findChild<QAbstractButton*>("projectionButton");
        QVERIFY(start && start->isVisible());
        QTest::mouseClick(start, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rig.window() && rig.window()->isVisible(), 10000);
        QCOMPARE(rig.window()->geometry(), guestArea);
        QVERIFY(!guestArea.intersects(window.frameGeometry()));

        rig.desk->queue(Target{.project = rig.projectID(), .clip = red});
        auto* cut = window.findChild<QAbstractButton*>("takeCut");
        QTRY_VERIFY(cut->isVisible() && cut->isEnabled());
        QTest::mouseClick(cut, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->liveID.get() == red.id, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::red, 2), 10000);
        // The console's monitor shows the same picture.
        auto* monitor = window.findChild<QWidget*>("monitorContent");
        QVERIFY(monitor);
        QTRY_VERIFY(near(centreOf(monitor->grab().toImage()), Qt::red, 2));

        auto* blackout = window.findChild<QAbstractButton*>("blackout");
        QTest::mouseClick(blackout, Qt::LeftButton);
        QVERIFY(rig.desk->isBlackedOut);
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::black, 2), 10000);
        QTest::mouseClick(blackout, Qt::LeftButton);
        QVERIFY(!rig.desk->isBlackedOut);
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::red, 2), 10000);

        // A video: the monitor shows its own copy of the playing picture.
        rig.desk->queue(Target{.project = rig.projectID(), .clip = blue});
        QTRY_VERIFY(cut->isVisible() && cut->isEnabled());
        QTest::mouseClick(cut, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->liveID.get() == blue.id, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::blue, 8), 10000);
        QTRY_VERIFY(window.findChild<LocalVideoMonitor*>("monitorContent"));
        QTRY_VERIFY(near(centreOf(window.findChild<QWidget*>("monitorContent")->grab().toImage()), Qt::blue, 8));
    }

    void aConvertedDeckCutFromTheStandbyBarShowsItsFirstPage() {
        SlideFixture fixture;
        fixture.isolate();
        PptxBuilder builder;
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
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->liveID.get() == deck.id, 60000);
        QVERIFY(rig.desk->interaction.get());
        QCOMPARE(rig.desk->interaction.get()->index(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), QColor(220, 30, 30), 12), 10000);
    }
};

QTEST_MAIN(ConsoleScreenTest)
#include "tst_console_screen.moc"
