// The text-layer box and the enlarged canvas over a controller with fakes:
// a slider drag stores one style at its end, a keyboard step at once; the
// colour well, "跟随默认色" and the reset; the warning; the reminders' range;
// the preview's phase following the chosen layer; a layer dragged on the
// enlarged canvas stored once, when the drag ends.
#include "raffle_panel/CanvasEditor.h"
#include "raffle_panel/ColorWell.h"
#include "raffle_panel/DesignerRig.h"
#include "raffle_panel/EnlargedCanvas.h"
#include "raffle_panel/TextLayerControls.h"
#include "raffle_screen/RaffleScreen.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

namespace {

// Bundles a designer rig with its text-layer box. The rig must stay declared first, since members
// are initialised in that order and the reference is looked up in the rig's panel. The lookup is
// dereferenced unchecked, so the box has to exist under this name.
struct Controls {
    DesignerRig rig;
    TextLayerControls& controls{*rig.panel.findChild<TextLayerControls*>(QStringLiteral("textControls"))};

    template <typename T>
    T* find(const QString& name) {
        // Returns null when no child has the name and type; callers use the result without
        // checking.
        return controls.findChild<T*>(name);
    }
    // Asks whether the widget would show if the box did, so the answer does not depend on a window
    // being on screen.
    bool shown(const QString& name) { return find<QWidget>(name)->isVisibleTo(&controls); }
    void settle() { DesignerRig::settle(); }
    RaffleTextStyle stored(RaffleTextPart part) { return storedStyle(rig.stored(), part); }
    // Changes the picker as a user would. Setting the index from code does not emit activated(),
    // which Qt keeps for user choices, so it is emitted by hand. The cast relies on the picker's
    // rows following the order of the enum.
    void choose(RaffleTextPart part) {
        auto* picker = find<QComboBox>(QStringLiteral("textPartPicker"));
        picker->setCurrentIndex(int(part));
        emit picker->activated(int(part));
        settle();
    }
};

}  // namespace

class TestTextControls : public QObject {
    Q_OBJECT
  private slots:
    void sliderDragStoresOneStyle();
    void keyboardStepStoresAtOnce();
    void colourWellAndFollowingTheDefault();
    void resetDiscardsTheDraft();
    void warning_data();
    void warning();
    void remindersCanOnlyBeRaised();
    void phaseFollowsTheChosenLayer();
    void enlargedCanvasStoresAtTheDragsEnd();
};

void TestTextControls::sliderDragStoresOneStyle() {
    Controls c;
    auto* scale = c.find<QSlider>(QStringLiteral("scaleSlider"));
    auto* shown = c.find<QLabel>(QStringLiteral("scaleSliderValue"));
    QCOMPARE(shown->text(), QStringLiteral("100%"));
    // Writes are compared with this starting value, so whatever the setup stored does not count.
    const int before = c.rig.writes();
    // Marks the slider as held, which is what separates a drag from a single step: positions set
    // from here on stay a draft.
    scale->setSliderDown(true);
    // Each position must reach the preview at once, as hundredths: 110 gives a scale of 1.1. The
    // write count is checked after the loop and must not have moved.
    for (int step : {110, 130, 150}) {
        scale->setSliderPosition(step);
        c.settle();
        QCOMPARE(designShow(c.rig.panel).style(RaffleTextPart::title).scale, step / 100.0);
    }
    QCOMPARE(shown->text(), QStringLiteral("150%"));
    QCOMPARE(c.rig.writes(), before);
    // Letting go stores the last position, 150 as 1.5, in a single write and drops the draft.
    scale->setSliderDown(false);
    c.settle();
    QCOMPARE(c.rig.writes() - before, 1);
    QCOMPARE(c.stored(RaffleTextPart::title).scale, 1.5);
    QVERIFY(!c.rig.state().draftStyle);
}

void TestTextControls::keyboardStepStoresAtOnce() {
    Controls c;
    auto* x = c.find<QSlider>(QStringLiteral("xSlider"));
    // The slider counts in hundredths, so its range allows a stored x from -0.35 to 0.35.
    QCOMPARE(x->minimum(), -35);
    QCOMPARE(x->maximum(), 35);
    x->setFocus();
    // One key press moves from 0 to -1 without the slider being held, so -0.01 is stored with no
    // release to wait for.
    QTest::keyClick(x, Qt::Key_Left);
    c.settle();
    QCOMPARE(c.stored(RaffleTextPart::title).x, -0.01);
    QCOMPARE(c.find<QLabel>(QStringLiteral("xSliderValue"))->text(), QStringLiteral("-1%"));
}

void TestTextControls::colourWellAndFollowingTheDefault() {
    Controls c;
    c.choose(RaffleTextPart::award);
    auto* well = c.find<ColorWell>(QStringLiteral("textColorWell"));
    // With no colour of its own the award layer shows the honey ink, and there is nothing to
    // reset, so the follow button stays hidden.
    QCOMPARE(well->color(), inkColor(RaffleInk::honey));
    QVERIFY(!c.shown(QStringLiteral("followDefaultColor")));

    well->choose(QColor(0, 255, 0));
    c.settle();
    // The 0 to 255 channels become 0 to 1, so 255 is stored as 1.
    QCOMPARE(c.stored(RaffleTextPart::award).color, std::optional(RaffleRGB{0, 1, 0}));
    QVERIFY(c.shown(QStringLiteral("followDefaultColor")));
    QCOMPARE(well->color(), (RaffleRGB{0, 1, 0}));

    // Grey differs from both the honey shown at first and the chosen green, so the well can only
    // show it by following the new palette.
    c.rig.desk().setRafflePalette(RaffleInk::mint, RaffleRGB{0.5, 0.5, 0.5});
    c.find<QPushButton>(QStringLiteral("followDefaultColor"))->click();
    c.settle();
    // Following the default means storing no colour at all, not a copy of the present default. A
    // later palette change can then still reach the layer.
    QVERIFY(!c.stored(RaffleTextPart::award).color);
    QVERIFY(!c.shown(QStringLiteral("followDefaultColor")));
    // The well then shows the default text colour.
    QCOMPARE(well->color(), (RaffleRGB{0.5, 0.5, 0.5}));
}

void TestTextControls::resetDiscardsTheDraft() {
    Controls c;
    RaffleTextStyle moved;
    moved.opacity = 0.3;
    moved.x = 0.2;
    // The same style is both stored and set as draft, because the reset has to clear the two
    // together. A draft left behind would keep covering the stored default.
    c.rig.desk().setRaffleTextStyle(moved, RaffleTextPart::title);
    setDraftStyle(c.rig.panel, moved);
    c.find<QPushButton>(QStringLiteral("resetTextStyle"))->click();
    c.settle();
    QVERIFY(!c.rig.state().draftStyle);
    QCOMPARE(c.stored(RaffleTextPart::title), RaffleTextStyle());
}

void TestTextControls::warning_data() {
    QTest::addColumn<double>("opacity");
    QTest::addColumn<std::optional<RaffleRGB>>("color");
    QTest::addColumn<bool>("warns");
    // The two opacity rows pin the limit: 0.49 warns and exactly 0.5 does not.
    QTest::newRow("opacity 0.49") << 0.49 << std::optional<RaffleRGB>() << true;
    QTest::newRow("opacity 0.5") << 0.5 << std::optional<RaffleRGB>() << false;
    // Full opacity rules out the first cause, so here the colour alone must raise the warning.
    QTest::newRow("black on honey") << 1.0 << std::optional(RaffleRGB{0, 0, 0}) << true;
}

void TestTextControls::warning() {
    QFETCH(double, opacity);
    QFETCH(std::optional<RaffleRGB>, color);
    QFETCH(bool, warns);
    Controls c;
    auto* opacitySlider = c.find<QSlider>(QStringLiteral("opacitySlider"));
    // Holding the slider keeps the new opacity in the draft, so the warning is tested on a style
    // that is not yet stored.
    opacitySlider->setSliderDown(true);
    if (color) {
        // Starts from the current style and replaces only the colour. Rows without a colour skip
        // this and leave the layer's own.
        RaffleTextStyle style = currentStyle(c.rig.panel);
        style.color = color;
        setDraftStyle(c.rig.panel, style);
    }
    // The warning follows the draft while the slider is held.
    opacitySlider->setSliderPosition(int(std::lround(opacity * 100)));
    c.settle();
    // The visible label and the value reported by the box must agree.
    QCOMPARE(c.shown(QStringLiteral("readabilityWarning")), warns);
    QCOMPARE(c.controls.warns(), warns);
}

void TestTextControls::remindersCanOnlyBeRaised() {
    Controls c;
    auto* y = c.find<QSlider>(QStringLiteral("ySlider"));
    // The title is the chosen layer at first and may move both ways. The same slider is then
    // checked again for the reminders.
    QCOMPARE(y->minimum(), -100);
    QCOMPARE(y->maximum(), 100);
    c.choose(RaffleTextPart::reminders);
    QCOMPARE(y->minimum(), -100);
    // Negative y moves a layer up, so a maximum of 0 leaves no way to lower the reminders.
    QCOMPARE(y->maximum(), 0);
    // The slider is not held, so this position is stored right away: -100 becomes -1.0.
    y->setSliderPosition(-100);
    c.settle();
    QCOMPARE(c.find<QLabel>(QStringLiteral("ySliderValue"))->text(), QStringLiteral("-100%"));
    QCOMPARE(c.stored(RaffleTextPart::reminders).y, -1.0);
}

void TestTextControls::phaseFollowsTheChosenLayer() {
    Controls c;
    setPreviewPhase(c.rig.panel, RaffleShow::Phase::rolling);
    // The numbers layer leaves a rolling preview alone, while the reminders move it to the result.
    c.choose(RaffleTextPart::numbers);
    QCOMPARE(c.rig.state().previewPhase, RaffleShow::Phase::rolling);
    c.choose(RaffleTextPart::reminders);
    QCOMPARE(c.rig.state().previewPhase, RaffleShow::Phase::result);
    // Goes back to ready first; otherwise the preview would already be at the result and the
    // caption's switch would prove nothing.
    setPreviewPhase(c.rig.panel, RaffleShow::Phase::ready);
    c.choose(RaffleTextPart::caption);
    QCOMPARE(c.rig.state().previewPhase, RaffleShow::Phase::result);
    // Choosing the title does not move the phase back, so the preview stays where the last layer
    // put it.
    c.choose(RaffleTextPart::title);
    QCOMPARE(c.rig.state().previewPhase, RaffleShow::Phase::result);
}

void TestTextControls::enlargedCanvasStoresAtTheDragsEnd() {
    DesignerRig rig;
    rig.panel.findChild<QPushButton*>(QStringLiteral("enlargeCanvas"))->click();
    QTRY_VERIFY(rig.panel.findChild<EnlargedCanvas*>(QStringLiteral("enlargedCanvas")));
    auto* sheet = rig.panel.findChild<EnlargedCanvas*>(QStringLiteral("enlargedCanvas"));
    // The drag needs real geometry, so the test waits until the window is on screen before it
    // measures the canvas.
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    auto* canvas = sheet->findChild<RaffleScreen*>(QStringLiteral("canvasScreen"));
    // The guest aspect at most 350 high.
    QCOMPARE(canvas->size(), QSize(622, 350));
    canvas->grab();  // lays out the layers, as a paint does
    // Another layer is chosen on purpose: pressing on the title must itself switch the chosen
    // layer, which is checked after the drag.
    chooseTextPart(rig.panel, RaffleTextPart::award);
    rig.settle();
    // Grab the title in its standby band and pull it down and right.
    const QPointF title(0.5 * canvas->width(), 0.445 * canvas->height());
    const int before = rig.writes();
    QList<double> drawn;
    // 62.2 pixels are a tenth of the 622 pixel width, so x should end near 0.1. The callback runs
    // after each of the three moves, notes the x being drawn and checks that nothing has been
    // written yet.
    dragMouse(canvas, title, title + QPointF(62.2, 30), 3, [&](int) {
        rig.settle();
        drawn << canvas->show().style(RaffleTextPart::title).x;
        QCOMPARE(rig.writes(), before);
    });
    rig.settle();
    QCOMPARE(rig.state().textPart, RaffleTextPart::title);
    QCOMPARE(drawn.size(), 3);
    QVERIFY(drawn.last() > 0.09);
    // The whole drag costs one write, made when the button is released.
    QCOMPARE(rig.writes() - before, 1);
    const RaffleTextStyle stored = storedStyle(rig.stored(), RaffleTextPart::title);
    // The tolerance of 0.002 is a little over one pixel at this width, which leaves room for mouse
    // positions being rounded to whole pixels.
    QVERIFY(std::abs(stored.x - 0.1) < 0.002);
    QVERIFY(stored.y > 0);
    QVERIFY(!rig.state().draftStyle);
    // The designer's text-layer box followed the drag too.
    auto* designer = rig.panel.findChild<QWidget*>(QStringLiteral("designStep"));
    QCOMPARE(designer->findChild<QComboBox*>(QStringLiteral("textPartPicker"))->currentIndex(),
             int(RaffleTextPart::title));

    // Closing the canvas must leave the style as the drag stored it.
    sheet->findChild<QPushButton*>(QStringLiteral("canvasDone"))->click();
    rig.settle();
    QVERIFY(!rig.state().fullscreenCanvas);
    QCOMPARE(storedStyle(rig.stored(), RaffleTextPart::title), stored);
}

QTEST_MAIN(TestTextControls)
#include "tst_text_controls.moc"
