/*
 * Drives the console's preparation sheets with synthetic input and judges them by screenshots of
 * the guest area. The two rehearsal tests take a reference image first and demand that it stays
 * equal pixel for pixel while the sheet is used and after it closes. The other two apply a change
 * and wait until the red photo fills a calculated rectangle, which redBox() and sameBox() compare
 * with a few pixels of tolerance. Show builds the common starting state, and its start() must
 * succeed before a test goes on.
 */
#include "console/Console.h"
#include "console/ConsoleWindow.h"
#include "console/Tile.h"
#include "guest/GuestRig.h"
#include "guest/Screenshot.h"
#include "kit/AdjustRow.h"
#include "raffle_panel/RafflePractice.h"
#include "slide_views/InteractivePicture.h"
#include "tools/ClipEditor.h"
#include "tools/SlideTrial.h"
#include "tools/VenuePanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// The box of the GUEST monitor's pixels that show the red photo.
QRect redBox() {
    const QImage shot = screenshot(guestArea);
    // A null QRect united with a pixel gives just that pixel, so the box grows from the first
    // match. With no match it stays null, and a comparison with a screen-sized rectangle fails.
    QRect box;
    // Reading every second row halves the work but can miss an edge by one: of 1080 rows the last
    // one read is 1078, not 1079. sameBox() allows one pixel more vertically for this.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); ++x)
            if (near(shot.pixelColor(x, y), Qt::red, 24)) box |= QRect(x, y, 1, 1);
    return box;
}

// Compares the four edges, not the sizes. QRect's right() and bottom() are inclusive, so a box
// 1920 wide starting at 0 has its right edge at 1919.
bool sameBox(QRect a, QRect b, int tolerance) {
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.right() - b.right()) <= tolerance &&
           std::abs(a.top() - b.top()) <= tolerance + 1 && std::abs(a.bottom() - b.bottom()) <= tolerance + 1;
}

// `from` is in the widget's own coordinates and `by` is the whole way. sendEvent() delivers at
// once, so the widget has handled the full drag when this returns.
void drag(QWidget* box, QPointF from, QPointF by) {
    const auto send = [box](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, box->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Eight equal moves; the last lands exactly on from + by, where the button is then released.
    for (int step = 1; step <= 8; ++step) send(QEvent::MouseMove, from + by * step / 8, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

}  // namespace

// The preparation sheets against the real guest screen of the headless
// session: what they apply is seen on the GUEST monitor.
class ToolsScreenTest : public QObject {
    Q_OBJECT

    // A full-screen red photo live on GUEST, with the console open.
    struct Show {
        // Must stay declared before the window, which is built on this rig's desk and has to be
        // destroyed first.
        GuestRig rig;
        Clip photo;
        ConsoleWindow window{*rig.desk};

        bool start() {
            photo = rig.add(Clip{.url = rig.photo("red.png", Qt::red), .section = Shelf::album});
            window.show();
            // The first step that fails ends the start: the photo is cut only once the window is
            // exposed and the rig projects.
            if (!QTest::qWaitForWindowExposed(&window) || !rig.project() || !rig.cut(photo)) return false;
            return QTest::qWaitFor([] { return sameBox(redBox(), QRect(QPoint(0, 0), guestArea.size()), 2); }, 10000);
        }
        Console& console() { return *window.findChild<Console*>(); }
    };

  private slots:
    // Builds its own rig because this one takes constructor arguments that Show does not pass.
    void slideRehearsalLeavesTheGuestScreenAlone() {
        GuestRig rig({}, QStringLiteral("soffice"));
        ConsoleWindow window{*rig.desk};
        const Clip photo = rig.add(Clip{.url = rig.photo("red.png", Qt::red), .section = Shelf::album});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window) && rig.project() && rig.cut(photo));
        QVERIFY(QTest::qWaitFor([] { return sameBox(redBox(), QRect(QPoint(0, 0), guestArea.size()), 2); }, 10000));
        const QString file = rig.dir.filePath("talk.pdf");
        {
            // The inner scope ends the painter and then the writer, which completes the PDF before
            // it is added as a clip. Without margins the fill covers the whole page.
            QPdfWriter writer(file);
            writer.setPageSize(QPageSize(QSizeF(960, 540), QPageSize::Point, QString(), QPageSize::ExactMatch));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainter painter(&writer);
            painter.fillRect(painter.viewport(), Qt::blue);
            // A second page is needed for go(1) below, as the index counts from zero.
            writer.newPage();
            painter.fillRect(painter.viewport(), Qt::green);
        }
        const Clip deck = rig.add(Clip{.url = QUrl::fromLocalFile(file), .section = Shelf::slides});
        QTest::qWait(200);
        // Taken after the deck is added, so only the rehearsal itself can make a difference.
        const QImage before = screenshot(guestArea);
        // Setting this is all it takes to open the sheet; accept() must clear it again.
        rig.desk->drillClip = deck;
        SlideTrial* trial = nullptr;
        QTRY_VERIFY((trial = window.findChild<SlideTrial*>("slideTrial")) && trial->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(trial->session(), 10000);
        QVERIFY(trial->session()->go(1));
        QTRY_COMPARE(trial->session()->index(), 1);
        auto* picture = trial->findChild<InteractivePicture*>("trialPicture");
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        QTest::qWait(150);
        QCOMPARE(screenshot(guestArea), before);
        trial->accept();
        QTRY_VERIFY(!rig.desk->drillClip.get());
        QTest::qWait(150);
        QCOMPARE(screenshot(guestArea), before);
    }

    void raffleRehearsalLeavesTheGuestScreenAlone() {
        Show show;
        QVERIFY(show.start());
        Desk& desk = *show.rig.desk;
        desk.updateRaffle([](Raffle& raffle) { raffle.tickets = QStringList{"001", "002", "003", "004"}; });
        QTest::qWait(200);
        const QImage before = screenshot(guestArea);
        RafflePractice practice(desk.clock(), desk.motion(), desk.project(), desk.outputAspect(), &show.window);
        practice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&practice));
        for (int step = 0; step < 4; ++step) {
            practice.draw();
            QTest::qWait(150);
            QCOMPARE(screenshot(guestArea), before);
        }
        // Four draws make two rounds, which shows that the practice really ran while the guest
        // area stood still.
        QCOMPARE(practice.model().rounds.size(), 2);
        practice.accept();
        QTest::qWait(150);
        QCOMPARE(screenshot(guestArea), before);
    }

    void editorDragMovesTheLivePhoto() {
        Show show;
        QVERIFY(show.start());
        Tile* card = nullptr;
        // The lookup is part of the polled condition, since the card may not exist on the first
        // tries.
        QTRY_VERIFY((card = show.window.findChild<Tile*>("tile")) && card->isVisible());
        QTest::mouseClick(card->findChild<QToolButton*>("tileSettings"), Qt::LeftButton);
        ClipEditor* editor = nullptr;
        QTRY_VERIFY((editor = show.window.findChild<ClipEditor*>("clipEditor")) && editor->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(editor->thumb().has_value(), 10000);
        QVERIFY(!show.rig.desk->staged.get());

        QWidget* preview = editor->findChild<QWidget*>("clipPreview");
        // Starts 10 pixels inside the left edge at half height and moves a quarter of the width.
        // layout.x is a percentage, hence 25 whatever the preview's size.
        drag(preview, QPointF(10, preview->height() / 2.0), QPointF(preview->width() / 4.0, 0));
        QCOMPARE(editor->draft()->layout.x, 25.0);
        QTest::mouseClick(editor->findChild<QPushButton*>("editorApply"), Qt::LeftButton);
        QTRY_VERIFY(!show.window.findChild<ClipEditor*>("clipEditor"));

        // A quarter of the preview is a quarter of the screen: 480 of 1920 pixels.
        const QRect moved(QPoint(guestArea.width() / 4, 0), QPoint(guestArea.width() - 1, guestArea.height() - 1));
        // The photo keeps its size, so its right quarter leaves the screen: on 1920 by 1080, red
        // runs from x = 480 to 1919 over the full height.
        QTRY_VERIFY_WITH_TIMEOUT(sameBox(redBox(), moved, 2), 10000);
    }

    void venueSheetOnTheLiveScreen() {
        Show show;
        QVERIFY(show.start());
        const double aspect = show.rig.desk->outputAspect();
        QCOMPARE(aspect, 1920.0 / 1080.0);

        show.console().change([](ConsoleState& s) { s.config = true; });
        VenuePanel* panel = nullptr;
        QTRY_VERIFY((panel = show.window.findChild<VenuePanel*>("venuePanel")) && panel->isVisible());
        panel->findChild<AdjustRow*>("insetRow")->commitText("15");
        QTest::mouseClick(panel->findChild<QPushButton*>("venueApply"), Qt::LeftButton);
        QCOMPARE(show.rig.desk->project().safeInset, 15.0);

        // 70 % about the centre: 15 % of each side is left black.
        const QSize size = guestArea.size();
        // On 1920 by 1080 this is a box at (288, 162) of 1344 by 756 pixels.
        const QRect shrunk(QPoint(qRound(size.width() * 0.15), qRound(size.height() * 0.15)),
                           QSize(qRound(size.width() * 0.7), qRound(size.height() * 0.7)));
        QTRY_VERIFY_WITH_TIMEOUT(sameBox(redBox(), shrunk, 2), 10000);

        // A stored 32∶9 only shapes the picture while no guest screen is connected.
        show.console().change([](ConsoleState& s) { s.config = true; });
        // Looked up again, because the pointer from the first opening need not be the sheet shown
        // now.
        QTRY_VERIFY((panel = show.window.findChild<VenuePanel*>("venuePanel")) && panel->isVisible());
        QTest::mouseClick(panel->findChild<QPushButton*>("ratio32x9"), Qt::LeftButton);
        QTest::mouseClick(panel->findChild<QPushButton*>("venueApply"), Qt::LeftButton);
        QCOMPARE(show.rig.desk->project().ratio, 32.0 / 9.0);
        QCOMPARE(show.rig.desk->outputAspect(), aspect);
        // The picture should not change, so there is nothing to poll for; the fixed wait gives an
        // unwanted change time to appear.
        QTest::qWait(300);
        QVERIFY(sameBox(redBox(), shrunk, 2));
    }
};

QTEST_MAIN(ToolsScreenTest)
#include "tst_tools_screen.moc"
