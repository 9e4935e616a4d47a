/*
 * Checks where the raffle's text layers and its background photo go on the canvas. A part, a phase
 * and the number of pending reminders give a band in fractions of the canvas, and a text style
 * shifts that band within limits. Drags run the other way, from pixels back to a style. The
 * remaining tests cover the order in which text colours are looked up and the size and margins of
 * the photo.
 */
#include "raffle_screen/RaffleBackdrop.h"
#include "raffle_screen/RaffleLayerPlacement.h"

#include <QtTest>

#include <limits>

Q_DECLARE_METATYPE(RaffleTextPart)
Q_DECLARE_METATYPE(RaffleShow::Phase)

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
const QSizeF canvas(1600, 900);

// x shifts the layer by a fraction of the canvas width. y is a share of the free room on its side,
// from -1 at the top edge to 1 at the bottom. Scale and opacity keep their defaults.
RaffleTextStyle at(double x, double y) {
    return RaffleTextStyle{.color = std::nullopt, .x = x, .y = y};
}

// The defaults centre the photo at zoom 1. Leaving soft unset is a state of its own beside true
// and false.
Framing framed(bool fit, double zoom = 1, double x = 0.5, double y = 0.5, std::optional<bool> soft = std::nullopt) {
    Framing framing;
    framing.softMargins = soft;
    framing.fit = fit;
    framing.zoom = zoom;
    framing.x = x;
    framing.y = y;
    return framing;
}

// The tolerance is absolute because QCOMPARE's for doubles is relative and fails for a tiny
// rounding error next to 0. A value that is not a number compares false, so it fails the check.
bool near(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

}  // namespace

class RaffleLayoutTest : public QObject {
    Q_OBJECT
  private slots:
    void bandsFollowThePhase_data() {
        QTest::addColumn<RaffleTextPart>("part");
        QTest::addColumn<RaffleShow::Phase>("phase");
        QTest::addColumn<int>("pending");
        QTest::addColumn<double>("centerY");
        QTest::addColumn<double>("height");
        using P = RaffleTextPart;
        using F = RaffleShow::Phase;
        QTest::newRow("title, ready") << P::title << F::ready << 0 << 0.445 << 0.24;
        QTest::newRow("title, drawing") << P::title << F::rolling << 0 << 0.1 << 0.13;
        QTest::newRow("award, ready") << P::award << F::ready << 0 << 0.602 << 0.11;
        QTest::newRow("award, result") << P::award << F::result << 0 << 0.207 << 0.11;
        QTest::newRow("numbers") << P::numbers << F::rolling << 0 << 0.497 << 0.44;
        QTest::newRow("caption") << P::caption << F::result << 0 << 0.774 << 0.09;
        // The reminders rest on the bottom edge: 0.9535 + 0.093 / 2 = 1. A seventh one needs a
        // second line, so the band grows to 0.15 and its centre rises to 0.925, ending at 1 again.
        QTest::newRow("reminders, 6") << P::reminders << F::ready << 6 << 0.9535 << 0.093;
        QTest::newRow("reminders, 7") << P::reminders << F::ready << 7 << 0.925 << 0.15;
    }
    void bandsFollowThePhase() {
        QFETCH(RaffleTextPart, part);
        QFETCH(RaffleShow::Phase, phase);
        QFETCH(int, pending);
        QFETCH(double, centerY);
        QFETCH(double, height);
        const RaffleLayerPlacement band = RaffleLayerPlacement::of(part, phase, pending);
        QVERIFY(near(band.centerY, centerY));
        QVERIFY(near(band.height, height));
    }

    void aStyleMovesTheLayerWithinItsLimits_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<RaffleTextPart>("part");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("frameWidth");  // fraction of the width
        // x is held within 0.35 of the middle, so the centre stops at 0.85. The frame stays
        // symmetric about its centre and narrows near an edge: 0.15 is left on the right, and less
        // a margin of 0.05 that gives 2 x 0.1 = 0.2.
        QTest::newRow("x 0.5: right limit") << 0.5 << 0.0 << RaffleTextPart::award << QPointF(0.85, 0.207) << 0.2;
        QTest::newRow("x -1: left limit") << -1.0 << 0.0 << RaffleTextPart::award << QPointF(0.15, 0.207) << 0.2;
        // A value that is not a number ends at the lower limit, on both axes, and does not spread
        // into the frame.
        QTest::newRow("x not a number") << notANumber << 0.0 << RaffleTextPart::award << QPointF(0.15, 0.207) << 0.2;
        QTest::newRow("title y 1: against the bottom")
            << 0.0 << 1.0 << RaffleTextPart::title << QPointF(0.5, 1 - 0.065) << 0.9;
        QTest::newRow("y not a number: against the top")
            << 0.0 << notANumber << RaffleTextPart::title << QPointF(0.5, 0.065) << 0.9;
        // With 3 reminders the band already touches the bottom, so the room below is 0 and any
        // share of it is no shift.
        QTest::newRow("reminders y 0.5: no room below")
            << 0.0 << 0.5 << RaffleTextPart::reminders << QPointF(0.5, 0.9535) << 1.0;
    }
    void aStyleMovesTheLayerWithinItsLimits() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(RaffleTextPart, part);
        QFETCH(QPointF, centre);
        QFETCH(double, frameWidth);
        const RaffleLayerPlacement band = RaffleLayerPlacement::of(part, RaffleShow::Phase::rolling, 3);
        const QPointF c = band.center(at(x, y));
        QVERIFY2(near(c.x(), centre.x()) && near(c.y(), centre.y()),
                 qPrintable(QStringLiteral("%1, %2").arg(c.x()).arg(c.y())));
        const QRectF frame = band.frame(at(x, y), RaffleLayerPlacement::margin(part), canvas);
        QVERIFY(near(frame.width(), frameWidth * canvas.width()));
        QVERIFY(near(frame.center().x(), centre.x() * canvas.width()));
    }

    void dragsSnapAndStop_data() {
        QTest::addColumn<RaffleTextStyle>("start");
        QTest::addColumn<QPointF>("translation");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const double W = canvas.width();
        const double H = canvas.height();
        QTest::newRow("0.01 W snaps to 0") << at(0, 0) << QPointF(0.01 * W, 0) << 0.0 << 0.0;
        QTest::newRow("0.02 W stays") << at(0, 0) << QPointF(0.02 * W, 0) << 0.02 << 0.0;
        QTest::newRow("0.4 W stops at 0.35") << at(0, 0) << QPointF(0.4 * W, 0) << 0.35 << 0.0;
        QTest::newRow("far left stops at -0.35") << at(0, 0) << QPointF(-W, 0) << -0.35 << 0.0;
        QTest::newRow("under 0.012 H snaps") << at(0, 0) << QPointF(0, 0.011 * H) << 0.0 << 0.0;
        // The award's room below at drawing: 1 - 0.055 - 0.207.
        QTest::newRow("down by half the room") << at(0, 0) << QPointF(0, 0.369 * H) << 0.0 << 0.369 / 0.738;
        // Upwards the award has 0.207 - 0.055 = 0.152 of the height, far less than downwards, so
        // equal values of y mean different distances in the two directions.
        QTest::newRow("up past the top") << at(0, 0) << QPointF(0, -H) << 0.0 << -1.0;
        // Limits and snapping apply even without movement: x 0.5 becomes 0.35, and y 0.005 is
        // 0.005 x 0.738 = 0.0037 of the height, under the 0.012 that snaps to 0.
        QTest::newRow("a click passes the start through the limits") << at(0.5, 0.005) << QPointF(0, 0) << 0.35 << 0.0;
    }
    void dragsSnapAndStop() {
        QFETCH(RaffleTextStyle, start);
        QFETCH(QPointF, translation);
        QFETCH(double, x);
        QFETCH(double, y);
        const RaffleLayerPlacement band = RaffleLayerPlacement::of(RaffleTextPart::award, RaffleShow::Phase::result, 0);
        const RaffleTextStyle moved = band.moving(start, translation, canvas);
        QVERIFY2(near(moved.x, x) && std::abs(moved.y - y) < 1e-6,
                 qPrintable(QStringLiteral("%1, %2").arg(moved.x).arg(moved.y)));
        QCOMPARE(moved.scale, start.scale);
        QCOMPARE(moved.opacity, start.opacity);
    }

    void anEmptyCanvasLeavesTheStyle() {
        const RaffleTextStyle start = at(0.2, 0.3);
        const RaffleLayerPlacement band = RaffleLayerPlacement::of(RaffleTextPart::title, RaffleShow::Phase::ready, 0);
        // Pixels cannot be turned into a share of a width of 0. One empty side is enough to leave
        // the whole style as it was, y included.
        QCOMPARE(band.moving(start, QPointF(50, 50), QSizeF(0, 900)), start);
    }

    void textColoursFallBackInOrder() {
        RaffleShow show;
        show.ink = RaffleInk::plum;
        // Without a default colour the reminders have a colour of their own, while the title
        // follows the ink. The extra brackets keep the commas in the braces from splitting the
        // macro's arguments.
        QCOMPARE(show.textColor(RaffleTextPart::reminders), (RaffleRGB{1, 0.88, 0.62}));
        QCOMPARE(show.textColor(RaffleTextPart::title), (RaffleRGB{0.34, 0.04, 0.16}));
        show.defaultTextColor = RaffleRGB{0.1, 0.2, 0.3};
        QCOMPARE(show.textColor(RaffleTextPart::reminders), (RaffleRGB{0.1, 0.2, 0.3}));
        // A part's own colour comes before the default, but for that part alone.
        show.textStyles["title"] = RaffleTextStyle{.color = RaffleRGB{1, 1, 1}, .opacity = 1};
        QCOMPARE(show.textColor(RaffleTextPart::title), (RaffleRGB{1, 1, 1}));
        QCOMPARE(show.textColor(RaffleTextPart::award), (RaffleRGB{0.1, 0.2, 0.3}));
    }

    void thePhotoIsDrawnAtItsFramedSize_data() {
        QTest::addColumn<QSizeF>("source");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSizeF>("drawn");
        // Fill takes the larger of 1600 / 4000 = 0.4 and 900 / 3000 = 0.3, so the photo covers the
        // canvas and overhangs in height. Fit takes the smaller and leaves 200 free on each side.
        QTest::newRow("fill") << QSizeF(4000, 3000) << false << 1.0 << QSizeF(1600, 1200);
        QTest::newRow("fit") << QSizeF(4000, 3000) << true << 1.0 << QSizeF(1200, 900);
        QTest::newRow("fit, zoom 2") << QSizeF(4000, 3000) << true << 2.0 << QSizeF(2400, 1800);
        QTest::newRow("zoom 0.5 counts as 1") << QSizeF(4000, 3000) << true << 0.5 << QSizeF(1200, 900);
        QTest::newRow("zoom 9 counts as 4") << QSizeF(4000, 3000) << true << 9.0 << QSizeF(4800, 3600);
        QTest::newRow("zoom not a number") << QSizeF(4000, 3000) << true << notANumber << QSizeF(1200, 900);
        QTest::newRow("a photo of size zero") << QSizeF(0, 0) << false << 1.0 << QSizeF(0, 0);
    }
    void thePhotoIsDrawnAtItsFramedSize() {
        QFETCH(QSizeF, source);
        QFETCH(bool, fit);
        QFETCH(double, zoom);
        QFETCH(QSizeF, drawn);
        const Framing framing = framed(fit, zoom);
        QCOMPARE(RaffleBackdrop::drawnSize(source, canvas, framing), drawn);
    }

    void framingPlacesThePhoto() {
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::white);
        const QImage leftBottom = RaffleBackdrop{photo, QSizeF(160, 90), framed(false, 1, 0, 1)}.render(QSize(160, 90));
        QCOMPARE(leftBottom.pixelColor(0, 89), QColor(Qt::white));
        QCOMPARE(leftBottom.pixelColor(159, 0), QColor(Qt::white));  // fill covers all
        // Fit scales the photo by 0.3 to 120 x 90, which leaves strips of 20 pixels left and
        // right. Pixel 2 lies in a strip, pixel 80 in the photo.
        const QImage fitted = RaffleBackdrop{photo, QSizeF(160, 90), framed(true)}.render(QSize(160, 90));
        // Fit without soft margins: the margins stay black.
        QCOMPARE(fitted.pixelColor(2, 45), QColor(Qt::black));
        QCOMPARE(fitted.pixelColor(80, 45), QColor(Qt::white));
        const QImage soft =
            RaffleBackdrop{photo, QSizeF(160, 90), framed(true, 1, 0.5, 0.5, true)}.render(QSize(160, 90));
        QVERIFY(soft.pixelColor(2, 45) != QColor(Qt::black));
    }
};

QTEST_GUILESS_MAIN(RaffleLayoutTest)
#include "tst_raffle_layout.moc"
