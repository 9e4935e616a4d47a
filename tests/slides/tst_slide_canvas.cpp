/*
 * Paints single slides into an image in memory and checks the colour of chosen pixels. Each test
 * builds a SlidePlan and matching art, wraps them in a ScriptedPlayback, may click a trigger, and
 * then paints through SlideCanvas at a time it picks itself. Because that time is a plain number
 * added to the clock's reading, an effect can be caught halfway without waiting. Plan boxes are
 * fractions of the slide, whereas the sampled points are canvas pixels, so changing the canvas
 * size means working out the points again.
 */
#include "ScriptedPlayback.h"
#include "slides/SlideCanvas.h"

#include <QPainter>
#include <QtTest>

// Lets QTest carry a SlideAction as a table column, which passes through Qt's meta-type system.
Q_DECLARE_METATYPE(SlideAction)

namespace {

// At this size the fractions used below fall on whole pixels, for example 0.25 × 400 = 100.
const QSize canvasSize(400, 200);
// The layer and the caption's box: the middle quarter of the slide, 200 × 100
// at (100, 50) on the canvas.
const QRectF middle(0.25, 0.25, 0.5, 0.5);

// A white page with a red layer "L" in the middle, turned about its centre,
// and a trigger over the whole slide that starts `effect` on it.
ScriptedPlayback layerPage(const SlideAction& effect) {
    // The trigger's action names its target by id, and the art in the frame is found by the same
    // "L", so the ids here and in the test table have to agree.
    SlidePlan plan{.base = 0,
                   .layers = {SlideLayer{.id = "L", .box = middle, .center = middle.center(), .black = 1}},
                   .buttons = {slideTrigger("t", {effect})}};
    SlideFrame frame{filled(QSize(16, 9), Qt::white), {{"L", filled(QSize(20, 10), Qt::red)}}};
    return ScriptedPlayback({plan}, frame);
}

// The canvas starts out transparent, so a pixel nobody painted counts as neither red nor white and
// fails both kinds of check. The painter is ended before the image is returned, since an image
// should not be handed on while it is being painted on.
QImage paint(SlidePlayback& playback, double now, bool interactive = false) {
    QImage canvas(canvasSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    SlideCanvas{.playback = playback, .size = canvasSize, .now = now, .interactive = interactive}.paint(painter);
    painter.end();
    return canvas;
}

// Leaves some room for the blending that scaling the small art may cause. White is compared
// exactly, alpha included.
bool red(const QImage& canvas, QPoint at) {
    const QColor pixel = canvas.pixelColor(at);
    return pixel.red() > 230 && pixel.green() < 25 && pixel.blue() < 25;
}
bool white(const QImage& canvas, QPoint at) {
    return canvas.pixelColor(at) == QColor(Qt::white);
}
int cyanPixels(const QImage& canvas) {
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QColor pixel = canvas.pixelColor(x, y);
            count += pixel.red() < 80 && pixel.green() > 180 && pixel.blue() > 180;
        }
    return count;
}

}  // namespace

// The one drawing of a slide: the base, the layers in their poses, the
// captions as their covers go, and the guides of the console.
class SlideCanvasTest : public QObject {
    Q_OBJECT

  private slots:
    // `after` is the time in seconds from the click to the painting. The layer at rest covers x
    // 100 to 300 and y 50 to 150.
    void layerPoses_data() {
        QTest::addColumn<SlideAction>("effect");
        QTest::addColumn<double>("after");
        QTest::addColumn<QList<QPoint>>("shown");
        QTest::addColumn<QList<QPoint>>("hidden");
        QTest::newRow("at rest the whole layer")
            << SlideAction{} << 0.0 << QList<QPoint>{{110, 60}, {290, 140}} << QList<QPoint>{{90, 100}, {200, 40}};
        // After 0.75 of a one-second wipe a quarter of the 200 pixels is left, x 100 to 150: 140
        // is still red and 160 is already white.
        QTest::newRow("wipeX 0.25 keeps the left quarter")
            << slideAction("wipe(left)", "L", 1) << 0.75 << QList<QPoint>{{110, 60}, {140, 140}}
            << QList<QPoint>{{160, 100}, {290, 100}};
        // The quarter that remains is y 125 to 150, so 130 is red and 115 is white.
        QTest::newRow("wipeY 0.25 keeps the bottom quarter")
            << slideAction("wipe(down)", "L", 1) << 0.75 << QList<QPoint>{{110, 145}, {290, 130}}
            << QList<QPoint>{{200, 60}, {200, 115}};
        // One second of a four-second turn is 90 degrees. The 200 × 100 box then stands upright
        // about (200, 100), covering x 150 to 250 and y 0 to 200.
        QTest::newRow("a quarter turn about the centre")
            << slideAction("spin", "L", 4) << 1.0 << QList<QPoint>{{200, 5}, {200, 195}, {160, 100}}
            << QList<QPoint>{{110, 100}, {290, 100}};
    }
    void layerPoses() {
        QFETCH(SlideAction, effect);
        QFETCH(double, after);
        QFETCH(QList<QPoint>, shown);
        QFETCH(QList<QPoint>, hidden);
        ScriptedPlayback playback = layerPage(effect);
        const double start = playback.clock.now();
        // The default action has an empty kind; that row skips the click and shows the layer
        // before any effect.
        if (!effect.kind.isEmpty()) playback->click(QPointF(0.5, 0.5), start);
        const QImage canvas = paint(*playback, start + after);
        for (const QPoint& at : shown)
            QVERIFY2(red(canvas, at), qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        for (const QPoint& at : hidden)
            QVERIFY2(white(canvas, at), qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    }

    // A covers x 0 to 200, B 100 to 300 and C the whole slide. The point at 150 lies in both A and
    // B, so it tells their order. C comes last and would hide everything if it were drawn without
    // art.
    void layersStackInPlanOrderAndArtlessOnesAreLeftOut() {
        SlidePlan plan{.base = 0,
                       .layers = {SlideLayer{.id = "A", .box = QRectF(0, 0, 0.5, 1), .center = {0.25, 0.5}},
                                  SlideLayer{.id = "B", .box = QRectF(0.25, 0, 0.5, 1), .center = {0.5, 0.5}},
                                  SlideLayer{.id = "C", .box = QRectF(0, 0, 1, 1), .center = {0.5, 0.5}}}};
        SlideFrame frame{filled(QSize(16, 9), Qt::white),
                         {{"A", filled(QSize(4, 4), Qt::red)}, {"B", filled(QSize(4, 4), Qt::blue)}}};
        ScriptedPlayback playback({plan}, frame);
        const QImage canvas = paint(*playback, playback.clock.now());
        QVERIFY(red(canvas, QPoint(50, 100)));
        QCOMPARE(canvas.pixelColor(150, 100), QColor(Qt::blue));  // B lies over A
        QVERIFY(white(canvas, QPoint(350, 100)));                 // C has no picture
    }

    // The caption shows through as its cover fades: 1 − the cover's opacity.
    void captionFollowsItsCover_data() {
        // Black text at opacity 0.6 over white leaves 255 × (1 − 0.6) = 102 as the darkest grey.
        // At opacity 0 the paper stays at 255.
        QTest::addColumn<double>("after");
        QTest::addColumn<int>("darkest");
        QTest::newRow("cover fully visible: opacity 0") << 0.0 << 255;
        QTest::newRow("cover faded to 0.4: opacity 0.6") << 0.6 << 102;
    }
    void captionFollowsItsCover() {
        QFETCH(double, after);
        QFETCH(int, darkest);
        SlidePlan plan{.captions = {SlideCaption{.cover = "c", .box = middle, .text = QStringLiteral("囍")}},
                       .base = 0,
                       .buttons = {slideTrigger("t", {slideAction("hide", "c", 1)})}};
        ScriptedPlayback playback({plan}, SlideFrame{filled(QSize(16, 9), Qt::white), {}});
        const double start = playback.clock.now();
        playback->click(QPointF(0.5, 0.5), start);
        const QImage canvas = paint(*playback, start + after);
        // Searches the caption's box for its darkest pixel, so the test does not depend on where
        // the font puts the strokes. It does need a stroke thick enough to cover one pixel fully.
        int least = 255;
        for (int y = 50; y < 150; ++y)
            for (int x = 100; x < 300; ++x) least = std::min(least, qGray(canvas.pixel(x, y)));
        QVERIFY2(std::abs(least - darkest) <= 6, qPrintable(QString::number(least)));
    }

    // Outlines only on an interactive canvas with the guides on, badges on jumps.
    void guidesOnlyWhenInteractiveAndOn_data() {
        // The canvas and the playback each have a switch, and the last two rows turn off one at a
        // time to show that neither is enough alone.
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<bool>("guides");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("interactive, guides on") << true << true << true;
        QTest::newRow("interactive, guides off") << true << false << false;
        QTest::newRow("not interactive, guides on") << false << true << false;
    }
    void guidesOnlyWhenInteractiveAndOn() {
        QFETCH(bool, interactive);
        QFETCH(bool, guides);
        QFETCH(bool, drawn);
        ScriptedPlayback playback({SlidePlan{.base = 0, .buttons = {slideJump("home", 0, middle)}}},
                                  SlideFrame{filled(QSize(16, 9), Qt::white), {}});
        playback->setGuides(guides);
        const QImage canvas = paint(*playback, playback.clock.now(), interactive);
        // Dashed: some of the outline's 600 points are cyan, not all.
        const int cyan = cyanPixels(canvas);
        QCOMPARE(cyan > 100 && cyan < 600, drawn);
        // The badge: a dark capsule with a white mark at the button's centre.
        QCOMPARE(qGray(canvas.pixel(200 - 8, 100)) < 120, drawn);
    }
};

// Drawing text uses Qt's fonts, which need a GUI application, so the guiless main would not do
// here.
QTEST_MAIN(SlideCanvasTest)
#include "tst_slide_canvas.moc"
