#include "console/AssetGrid.h"
#include "console/ConsoleWindow.h"
#include "console/Tile.h"
#include "controller/MovieMaker.h"
#include "guest/GuestRig.h"
#include "guest/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QtTest>

// The first whole show on the headless session's two monitors: photos and a
// film dropped onto the grid, a card clicked onto standby and cut from the
// standby bar, each seen on the GUEST monitor.
class LibraryScreenTest : public QObject {
    Q_OBJECT

    static QColor centreOf(const QImage& image) { return image.pixelColor(image.rect().center()); }

    static void drop(QWidget* target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(40, 40);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
    }

    // A plain click on the card stands it by; the standby bar's cut puts it on GUEST.
    static void standByAndCut(ConsoleWindow& window, Desk& desk, Tile* card) {
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, Tile::pictureHeight / 2));
        QTRY_VERIFY(desk.staged.get() && desk.staged->value().clip.id == card->clip().id);
        auto* cut = window.findChild<QAbstractButton*>("takeCut");
        QTRY_VERIFY(cut->isVisible() && cut->isEnabled());
        QTest::mouseClick(cut, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(desk.liveID.get() == card->clip().id, 15000);
    }

  private slots:
    void dropClickAndCutOntoTheGuestScreen() {
        GuestRig rig;
        rig.desk->safeMode = true;
        QVERIFY(makeMovie(rig.dir.filePath("blue.mp4"), "blue", 4, false, "640x360"));

        ConsoleWindow window(*rig.desk);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(rig.project());

        auto* grid = window.findChild<AssetGrid*>("assets");
        QTest::mouseClick(window.findChild<QAbstractButton*>("shelfRow.image"), Qt::LeftButton);
        QTRY_VERIFY(grid->isVisible());
        drop(grid, {rig.photo("red.png", Qt::red), rig.photo("green.png", Qt::green)});
        QTRY_COMPARE(grid->tiles().size(), 2);
        QTest::mouseClick(window.findChild<QAbstractButton*>("shelfRow.video"), Qt::LeftButton);
        drop(grid, {QUrl::fromLocalFile(rig.dir.filePath("blue.mp4"))});
        QTRY_COMPARE(rig.desk->project().items(Shelf::video).size(), 1);
        QTRY_COMPARE(grid->tiles().size(), 1);
        QCOMPARE(rig.desk->project().clips.size(), 3);

        QTest::mouseClick(window.findChild<QAbstractButton*>("shelfRow.image"), Qt::LeftButton);
        QTRY_COMPARE(grid->tiles().size(), 2);
        standByAndCut(window, *rig.desk, grid->tiles()[1]);
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::green, 2), 10000);
        QCOMPARE(grid->tiles()[1]->findChild<QLabel*>("tileTag")->text(), QStringLiteral("在播"));

        // And on to the next: the film.
        QTest::mouseClick(window.findChild<QAbstractButton*>("shelfRow.video"), Qt::LeftButton);
        QTRY_COMPARE(grid->tiles().size(), 1);
        standByAndCut(window, *rig.desk, grid->tiles().front());
        QTRY_VERIFY_WITH_TIMEOUT(near(centreOf(screenshot(guestArea)), Qt::blue, 8), 10000);
    }
};

QTEST_MAIN(LibraryScreenTest)
#include "tst_library_screen.moc"
