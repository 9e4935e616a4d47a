// The look designer against the real guest screen: with this project's
// standby on GUEST, a title dragged on the enlarged canvas moves there only
// when the mouse is released, and a preset chosen recolours GUEST at once.
#include "guest/RaffleShots.h"
#include "raffle_panel/EnlargedCanvas.h"
#include "raffle_panel/MouseDrag.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_screen/RaffleScreen.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {

// GUEST once its paints have reached the X server.
QImage guestShot() {
    QTest::qWait(60);
    return screenshot(guestArea);
}

// GUEST shows exactly the controller's current show.
bool showsCurrentShow(Desk& desk, RaffleScreen* screen) {
    return largestDifference(guestShot(),
                             RaffleScreen::render(*desk.raffleShow.get(), QSize(1920, 1080), screen->moment())) == 0;
}

}  // namespace

class RaffleLookScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void guestFollowsTheDesignAtEachCommit() {
        QTemporaryDir temp;
        qputenv("TMPDIR", temp.path().toUtf8());
        GuestRig rig;
        rig.desk->mutateProject([](Project& project) { project.raffle = Raffle(); });
        RafflePanel panel(*rig.desk);
        panel.resize(1100, 760);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(rig.project());
        rig.desk->presentRaffle(false);
        RaffleScreen* guest = nullptr;
        QTRY_VERIFY((guest = rig.window()->findChild<RaffleScreen*>()) && guest->isVisible());
        QTRY_VERIFY(showsCurrentShow(*rig.desk, guest));
        const QImage standby = guestShot();

        panel.findChild<QPushButton*>(QStringLiteral("enlargeCanvas"))->click();
        EnlargedCanvas* sheet = nullptr;
        QTRY_VERIFY((sheet = panel.findChild<EnlargedCanvas*>(QStringLiteral("enlargedCanvas"))));
        QVERIFY(QTest::qWaitForWindowExposed(sheet));
        auto* canvas = sheet->findChild<RaffleScreen*>(QStringLiteral("canvasScreen"));
        canvas->grab();

        // Held: the canvas follows, GUEST stays as it was.
        const QPointF title(0.5 * canvas->width(), 0.445 * canvas->height());
        const QPointF target = title + QPointF(0.2 * canvas->width(), -0.2 * canvas->height());
        dragMouse(canvas, title, target, 3, [&](int step) {
            QCoreApplication::processEvents();
            if (step == 3) QCOMPARE(largestDifference(guestShot(), standby), 0);
        });
        // Released: the style is stored and GUEST moves the title.
        QTRY_VERIFY(largestDifference(guestShot(), standby) > 0);
        QVERIFY(std::abs(rig.desk->raffleShow->value().style(RaffleTextPart::title).x - 0.2) < 0.01);
        QTRY_VERIFY(showsCurrentShow(*rig.desk, guest));
        sheet->findChild<QPushButton*>(QStringLiteral("canvasDone"))->click();
        QTRY_VERIFY(!panel.findChild<EnlargedCanvas*>(QStringLiteral("enlargedCanvas")));

        // A preset recolours GUEST at once: the plum wash covers the canvas.
        const QImage moved = guestShot();
        auto* palette = panel.findChild<QComboBox*>(QStringLiteral("palettePicker"));
        emit palette->activated(palette->findText(QStringLiteral("深莓红")));
        QTRY_COMPARE(rig.desk->raffleShow->value().ink, RaffleInk::plum);
        QTRY_VERIFY(showsCurrentShow(*rig.desk, guest));
        const QImage plum = guestShot();
        QVERIFY(largestDifference(plum, moved) > 0);
        // The wash brightens the empty corner of the base gradient.
        QVERIFY(qGray(plum.pixel(20, 1060)) > qGray(moved.pixel(20, 1060)) + 100);
    }
};

QTEST_MAIN(RaffleLookScreenTest)
#include "tst_raffle_look_screen.moc"
