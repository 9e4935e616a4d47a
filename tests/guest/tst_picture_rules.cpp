/*
 * Checks the plain functions that decide what the guest picture shows and where it lies, by
 * passing values in and comparing what comes back. Most checks come in pairs: a slot ending in
 * _data fills a table, and Qt Test runs the slot of the same name once per row, fetching inputs by
 * column name and comparing the result with the expected column. Column names and types must
 * therefore match in both halves. No state passes from one check to another, so their order
 * doesn't matter.
 */
#include "guest/PictureRule.h"
#include "library/PhotoFit.h"
#include "media/BlurFill.h"
#include "media/PictureGeometry.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Test tables hold their cells through Qt's meta-type system, so these types are declared to it,
// at global scope as the macro requires.
Q_DECLARE_METATYPE(PictureContent)
Q_DECLARE_METATYPE(WebContent)
Q_DECLARE_METATYPE(std::optional<Shelf>)
Q_DECLARE_METATYPE(std::optional<double>)

// The rules of the guest picture: what it shows, and where.
class PictureRulesTest : public QObject {
    Q_OBJECT
  private slots:
    // The rows pit conditions against each other to pin their order: raffle first, then black when
    // no clip is live, then web, then slides under interaction, then a still, and video when
    // nothing else applies.
    void theFirstRuleThatAppliesDecides_data() {
        QTest::addColumn<bool>("raffle");
        QTest::addColumn<std::optional<Shelf>>("shelf");
        QTest::addColumn<bool>("interaction");
        QTest::addColumn<bool>("still");
        QTest::addColumn<PictureContent>("content");
        using S = std::optional<Shelf>;
        QTest::newRow("raffle over a live video")
            << true << S(Shelf::video) << false << false << PictureContent::raffle;
        QTest::newRow("raffle over live slides") << true << S(Shelf::slides) << true << true << PictureContent::raffle;
        QTest::newRow("raffle without a live clip") << true << S() << false << false << PictureContent::raffle;
        QTest::newRow("nothing live") << false << S() << false << false << PictureContent::black;
        // A still alone must not show: without a live shelf the answer is black even though still
        // is true.
        QTest::newRow("a still left without a live clip") << false << S() << false << true << PictureContent::black;
        QTest::newRow("web wins over a still") << false << S(Shelf::web) << false << true << PictureContent::web;
        // Interaction and still are both true here, so the row fails if the still is tested before
        // the slides.
        QTest::newRow("slides win over their page picture")
            << false << S(Shelf::slides) << true << true << PictureContent::slides;
        QTest::newRow("album photo") << false << S(Shelf::album) << false << true << PictureContent::still;
        QTest::newRow("logo") << false << S(Shelf::couple) << false << true << PictureContent::still;
        QTest::newRow("video") << false << S(Shelf::cut) << false << false << PictureContent::video;
    }
    void theFirstRuleThatAppliesDecides() {
        QFETCH(bool, raffle);
        QFETCH(std::optional<Shelf>, shelf);
        QFETCH(bool, interaction);
        QFETCH(bool, still);
        QTEST(pictureContent({.raffle = raffle, .liveShelf = shelf, .interaction = interaction, .still = still}),
              "content");
    }

    // For guests, missing approval gives black even if a guest page exists. Once allowed, they get
    // that page only while it exists and the console isn't operating it, otherwise a mirror. The
    // console's own view stays operable with or without approval.
    void webPagesReachTheGuestsOnlyWhenApproved_data() {
        QTest::addColumn<bool>("audience");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("operatingGuest");
        QTest::addColumn<bool>("guestPage");
        QTest::addColumn<WebContent>("content");
        QTest::newRow("guests, not approved") << true << false << false << true << WebContent::black;
        QTest::newRow("guests, opened window, console on the page")
            << true << true << false << true << WebContent::guestPage;
        QTest::newRow("guests, console operates the opened window")
            << true << true << true << true << WebContent::mirror;
        QTest::newRow("guests, no opened window") << true << true << false << false << WebContent::mirror;
        QTest::newRow("console, not approved") << false << false << false << false << WebContent::operable;
        QTest::newRow("console, opened window") << false << true << true << true << WebContent::operable;
    }
    void webPagesReachTheGuestsOnlyWhenApproved() {
        QFETCH(bool, audience);
        QFETCH(bool, allowed);
        QFETCH(bool, operatingGuest);
        QFETCH(bool, guestPage);
        QTEST(webContent(audience, allowed, operatingGuest, guestPage), "content");
    }

    void onlyAlbumPhotosOfABlurringProjectGetTheBackdrop() {
        QVERIFY(blursBackdrop(Shelf::album, true));
        QVERIFY(!blursBackdrop(Shelf::album, false));
        // An absent setting counts as off, not as a default of on.
        QVERIFY(!blursBackdrop(Shelf::album, std::nullopt));
        QVERIFY(!blursBackdrop(Shelf::image, true));
    }

    // The inset is a percentage taken from both sides, so the scale is 1 - 2 * inset / 100: 7.5
    // gives 0.85. It is held between 0 and 15, so 20 gives 0.7 and -3 gives 1.
    void theSafeInsetShrinksThePicture_data() {
        QTest::addColumn<std::optional<double>>("inset");
        QTest::addColumn<double>("scale");
        QTest::newRow("5") << std::optional(5.0) << 0.9;
        QTest::newRow("7.5") << std::optional(7.5) << 0.85;
        QTest::newRow("10") << std::optional(10.0) << 0.8;
        QTest::newRow("20, capped at 15") << std::optional(20.0) << 0.7;
        QTest::newRow("-3") << std::optional(-3.0) << 1.0;
        QTest::newRow("absent") << std::optional<double>() << 1.0;
        // NaN compares false with every bound, so a clamp built on comparisons can let it through;
        // it must end as full size.
        QTest::newRow("not a number") << std::optional(std::numeric_limits<double>::quiet_NaN()) << 1.0;
    }
    void theSafeInsetShrinksThePicture() {
        QFETCH(std::optional<double>, inset);
        QFETCH(double, scale);
        // The scales are rounded binary fractions, hence a tolerance. A NaN result fails too, as
        // the comparison is then false.
        QVERIFY2(std::abs(screenScale(inset) - scale) < 1e-12, qPrintable(QString::number(screenScale(inset))));
    }

    // Automatic framing on a 1920 by 1080 view: portraits whole with bars at
    // the sides, landscape pictures fill and lose top and bottom, squares fit.
    void automaticFramingByTheShapeOfThePhoto_data() {
        QTest::addColumn<QSizeF>("photo");
        QTest::addColumn<QRectF>("frame");
        // Fitted by height: 3000 * 1080 / 4000 = 810 wide, leaving (1920 - 810) / 2 = 555 on each
        // side.
        QTest::newRow("portrait") << QSizeF(3000, 4000) << QRectF(555, 0, 810, 1080);
        // Filled by width: 3000 * 1920 / 4000 = 1440 high, so 180 is lost above and below and the
        // top is negative.
        QTest::newRow("landscape 4:3") << QSizeF(4000, 3000) << QRectF(0, -180, 1920, 1440);
        QTest::newRow("square") << QSizeF(1000, 1000) << QRectF(420, 0, 1080, 1080);
    }
    void automaticFramingByTheShapeOfThePhoto() {
        QFETCH(QSizeF, photo);
        QTEST(framed(photo, QSizeF(1920, 1080), crops(PhotoFit::automatic, photo)), "frame");
    }

    void placementScalesAboutTheCentreThenMoves_data() {
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<QRectF>("rect");
        const QRectF whole(0, 0, 1000, 500);
        QTest::newRow("default") << Placement{} << whole;
        QTest::newRow("x 50: half the width right") << Placement{.x = 50} << QRectF(500, 0, 1000, 500);
        QTest::newRow("y 10: down") << Placement{.y = 10} << QRectF(0, 50, 1000, 500);
        QTest::newRow("width 50: half as wide, centred") << Placement{.width = 50} << QRectF(250, 0, 500, 500);
        // Halving gives 500 by 250 at (250, 125). The move is then 10 percent of the full 1000 by
        // 500, not of the halved size: 100 right and 50 up, ending at (350, 75).
        QTest::newRow("scaled, then moved")
            << Placement{.x = 10, .y = -10, .width = 50, .height = 50} << QRectF(350, 75, 500, 250);
    }
    void placementScalesAboutTheCentreThenMoves() {
        QFETCH(Placement, placement);
        QTEST(placed(QRectF(0, 0, 1000, 500), QSizeF(1000, 500), placement), "rect");
    }

    void theBlurGrowsWithTheViewAboveItsMinimum() {
        QCOMPARE(blurRadius(1000), 22.0);
        // In proportion to the first case this would be 6.6, so the minimum of 8 takes over.
        QCOMPARE(blurRadius(300), 8.0);
    }

    // The backdrop covers the view, softens a hard edge and is darker.
    void theBackdropIsBlurredAndDarkened() {
        QImage halves(400, 300, QImage::Format_RGB32);
        halves.fill(Qt::black);
        for (int y = 0; y < 300; ++y)
            for (int x = 200; x < 400; ++x) halves.setPixel(x, y, qRgb(255, 255, 255));
        const QImage backdrop = blurFill(halves, QSizeF(1000, 500), blurRadius(1000));
        QVERIFY(!backdrop.isNull());
        // Only the proportions are checked, and the samples below are placed relative to the
        // backdrop's own size, so it may be rendered at another resolution than the view.
        QCOMPARE(double(backdrop.width()) / backdrop.height(), 2.0);
        const int y = backdrop.height() / 2, mid = backdrop.width() / 2;
        // The outermost columns lie far from the edge in the middle, so they must stay pure: white
        // drops to exactly 209, and neither the black half nor anything beyond the border may
        // bleed in.
        QCOMPARE(qRed(backdrop.pixel(backdrop.width() - 1, y)), 255 - 46);  // white, darkened
        QCOMPARE(qRed(backdrop.pixel(0, y)), 0);
        // The edge is a ramp over the blur's width, not a step.
        const int near = qRed(backdrop.pixel(mid - 1, y)), far = qRed(backdrop.pixel(mid + 1, y));
        // An unblurred edge would give 0 and 209 here, 209 being the darkened white; both
        // neighbours must lie strictly between.
        QVERIFY2(near > 20 && far < 209 && near < far, qPrintable(QStringLiteral("%1 %2").arg(near).arg(far)));
    }

    // The width is the smallest of view times backing scale, the cap of 1280 and the frame's own
    // width: 900 * 2 = 1800 is cut to 1280, while a 640 frame is never enlarged.
    void theMonitorRendersNoWiderThanItShows_data() {
        QTest::addColumn<double>("view");
        QTest::addColumn<double>("backingScale");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("width");
        QTest::newRow("400 points at 2x") << 400.0 << 2.0 << 1920 << 800;
        QTest::newRow("900 points at 2x: the cap") << 900.0 << 2.0 << 1920 << 1280;
        QTest::newRow("small video, small monitor") << 400.0 << 2.0 << 640 << 640;
        QTest::newRow("small video, large monitor") << 900.0 << 2.0 << 640 << 640;
        QTest::newRow("at 1x") << 600.0 << 1.0 << 1920 << 600;
    }
    void theMonitorRendersNoWiderThanItShows() {
        QFETCH(double, view);
        QFETCH(double, backingScale);
        QFETCH(int, frame);
        QTEST(monitorFrameWidth(view, backingScale, frame), "width");
    }
};

// Runs on a QCoreApplication, so no display is needed; QImage works without one, but widgets or
// pixmaps added here would not.
QTEST_GUILESS_MAIN(PictureRulesTest)
#include "tst_picture_rules.moc"
