#include "console/ConsoleWindow.h"
#include "library/LibraryState.h"
#include "output/GuestRig.h"
#include "output/Screenshot.h"

#include <QAbstractButton>
#include <QtTest>

// The console over the real screens of the headless session: the operator
// starts projection from the header, cuts what is on standby from the standby
// bar and blacks the guest screen out and back, all seen on the GUEST monitor.
class ConsoleScreenTest : public QObject {
    Q_OBJECT

    static QColor centreOf(const QImage& image) { return image.pixelColor(image.rect().center()); }

  private slots:
    void projectsCutsAndBlacksOutFromTheConsole() {
        Clip red, green;
        GuestRig rig([&](GuestRig& r) {
            LibraryState stored = LibraryState::load(r.defaults);
            red = Clip{.url = r.photo("red.png", Qt::red)};
            green = Clip{.url = r.photo("green.png", Qt::green)};
            stored.projects.front().clips << red << green;
            QVERIFY(!stored.save(r.defaults));
        });
        QCOMPARE(rig.desk->project().clips.size(), 2);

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
    }
};

QTEST_MAIN(ConsoleScreenTest)
#include "tst_console_screen.moc"
