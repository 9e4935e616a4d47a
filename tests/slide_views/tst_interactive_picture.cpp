#include "slide_views/InteractivePicture.h"
#include "slides/SlideFit.h"
#include "slides/ScriptedPlayback.h"

#include <QtTest>

Q_DECLARE_METATYPE(Placement)

namespace {

// A 16:9 page with one small trigger at its centre that shows a shape for a second.
ScriptedPlayback centreTrigger() {
    const QRectF centre(0.49, 0.49, 0.02, 0.02);
    return ScriptedPlayback(
        {SlidePlan{.base = 0, .buttons = {slideTrigger("t", {slideAction("show", "s", 1)}, centre)}}},
        SlideFrame{filled(QSize(1600, 900), Qt::white), {}});
}

bool pressed(ScriptedPlayback& playback) {
    return playback->busyUntil() > playback.clock.now();
}

}  // namespace

// The slide picture: its fit and placement, taps through them, and the
// animation timer that runs only while the page moves.
class InteractivePictureTest : public QObject {
    Q_OBJECT

  private slots:
    void fittedSizes_data() {
        QTest::addColumn<QSize>("base");
        QTest::addColumn<QSizeF>("space");
        QTest::addColumn<QSizeF>("fitted");
        QTest::newRow("16:9 in a square") << QSize(1920, 1080) << QSizeF(1000, 1000) << QSizeF(1000, 562.5);
        QTest::newRow("16:9 in a wide band") << QSize(1920, 1080) << QSizeF(1000, 400) << QSizeF(711.111, 400);
        QTest::newRow("a base of height 0 counts as 1") << QSize(16, 0) << QSizeF(1000, 1000) << QSizeF(1000, 62.5);
        QTest::newRow("no base") << QSize(0, 0) << QSizeF(1000, 1000) << QSizeF(0, 0);
    }
    void fittedSizes() {
        QFETCH(QSize, base);
        QFETCH(QSizeF, space);
        QFETCH(QSizeF, fitted);
        const QSizeF made = fittedSlide(base, space);
        QVERIFY2(std::abs(made.width() - fitted.width()) < 0.01 && std::abs(made.height() - fitted.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 × %2").arg(made.width()).arg(made.height())));
        // Centred under the default placement.
        const QRectF placed = placedSlide(base, space, Placement{});
        QCOMPARE(placed.center(), QPointF(space.width() / 2, space.height() / 2));
    }

    void placementHalvesAndMovesThePicture() {
        const QRectF placed = placedSlide(QSize(1600, 900), QSizeF(800, 450), Placement{10, -5, 50, 50});
        QCOMPARE(placed, QRectF(280, 90, 400, 225));
        QCOMPARE(slidePoint(placed.center(), placed), std::optional(QPointF(0.5, 0.5)));
        QCOMPARE(slidePoint(QPointF(100, 100), placed), std::nullopt);
    }

    // A click lands on the slide through the fit and the placement.
    void clicksReachTheSlide_data() {
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("presses");
        QTest::newRow("centre of the canvas") << Placement{} << true << QPoint(400, 225) << true;
        QTest::newRow("off the trigger") << Placement{} << true << QPoint(100, 100) << false;
        QTest::newRow("visual centre under x 10, y -5, 50 %")
            << Placement{10, -5, 50, 50} << true << QPoint(480, 202) << true;
        QTest::newRow("the space's centre under that placement")
            << Placement{10, -5, 50, 50} << true << QPoint(400, 225) << false;
        QTest::newRow("not interactive") << Placement{} << false << QPoint(400, 225) << false;
    }
    void clicksReachTheSlide() {
        QFETCH(Placement, placement);
        QFETCH(bool, interactive);
        QFETCH(QPoint, at);
        QFETCH(bool, presses);
        ScriptedPlayback playback = centreTrigger();
        InteractivePicture picture(*playback, placement, interactive);
        picture.resize(800, 450);
        picture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picture));
        QTest::mouseClick(&picture, Qt::LeftButton, {}, at);
        QCOMPARE(pressed(playback), presses);
        QCOMPARE(picture.accessibleName(), interactive ? QStringLiteral("点击幻灯片中的互动按钮") : QString());
        QCOMPARE(picture.testAttribute(Qt::WA_TransparentForMouseEvents), !interactive);
    }

    void timerRunsOnlyWhileTheSlideMoves() {
        ScriptedPlayback playback = centreTrigger();
        InteractivePicture picture(*playback, Placement{}, true);
        picture.resize(800, 450);
        QVERIFY(!picture.animating());
        playback->click(QPointF(0.5, 0.5));
        QVERIFY(picture.animating());
        playback.clock.advance(0.5);
        QTest::qWait(40);  // ticks while busy keep the timer going
        QVERIFY(picture.animating());
        playback.clock.advance(0.6);  // the settle resets busyUntil
        QVERIFY(!picture.animating());
    }

    // Pages are prepared for the shown size off the GUI thread: the page on
    // screen after a resize, and its neighbours once warmed, so a turn to one
    // paints a ready copy at once.
    void pagesArePreparedForTheShownSize() {
        ScriptedPlayback playback({SlidePlan{.base = 0}, SlidePlan{.base = 1}, SlidePlan{.base = 2}},
                                  SlideFrame{filled(QSize(1600, 900), Qt::white), {}});
        InteractivePicture picture(*playback, Placement{}, false);
        picture.resize(800, 450);
        picture.show();
        QTRY_VERIFY(picture.baseReady());
        picture.resize(640, 360);
        QVERIFY(!picture.baseReady());
        QTRY_VERIFY(picture.baseReady());

        QTRY_VERIFY(playback->warmedFrame(1).has_value());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        bool readyOnArrival = false;
        connect(playback.playback.get(), &SlidePlayback::frameChanged, this,
                [&] { readyOnArrival = picture.baseReady(); });
        QVERIFY(playback->go(1));
        QTRY_COMPARE(playback->index(), 1);
        QVERIFY(readyOnArrival);
    }
};

QTEST_MAIN(InteractivePictureTest)
#include "tst_interactive_picture.moc"
