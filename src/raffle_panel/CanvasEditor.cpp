/*
 * Shows the raffle screen at the guest output's aspect, with a guide frame over it and the
 * text-layer controls below. A layer moved on the canvas goes through moveLayer() to the panel;
 * refresh() brings the show and the selected part back from the panel to the canvas. The canvas
 * and the frame lie on a stage without a layout, so refresh() must place both by hand whenever the
 * size changes.
 */
#include "raffle_panel/CanvasEditor.h"

#include "controller/Desk.h"
#include "kit/Theme.h"
#include "raffle_panel/LookEdits.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/TextLayerControls.h"
#include "raffle_screen/RaffleScreen.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The dashed frame that marks the safe area; it takes no clicks.
class GuideFrame final : public QWidget {
  public:
    // The frame covers the whole canvas, so without this attribute it would catch the drags meant
    // for the layers below.
    explicit GuideFrame(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor colour = Theme::accent();
        colour.setAlphaF(0.55f);
        QPen pen(colour, 1);
        pen.setDashPattern({4, 3});
        painter.setPen(pen);
        const QRectF all(rect());
        // Centred at 90% of each side: a 700 by 400 canvas gives a 630 by 360 frame at (35, 20).
        const QRectF inner(all.center() - QPointF(all.width() * 0.45, all.height() * 0.45), all.size() * 0.9);
        // Half a pixel inward puts the one-pixel pen on whole pixels and keeps it inside the
        // frame.
        painter.drawRect(inner.adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

}  // namespace

CanvasEditor::CanvasEditor(RafflePanel& panel, QWidget* parent) : RaffleStepView(parent), panel_(panel) {
    setObjectName(QStringLiteral("canvasBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    stage_ = new QWidget(this);
    canvas_ = new RaffleScreen(
        panel_.desk().clock(), panel_.desk().motion(), designShow(panel_), panel_.state().textPart,
        [this](RaffleTextPart part, const RaffleTextStyle& style, bool done) { moveLayer(panel_, part, style, done); },
        stage_);
    canvas_->setObjectName(QStringLiteral("canvasScreen"));
    guide_ = new GuideFrame(stage_);
    column->addWidget(stage_, 0, Qt::AlignHCenter);
    controls_ = new TextLayerControls(panel_, this);
    column->addWidget(controls_);
    // Gives the stage its first size; it comes last because refresh() uses the canvas, the guide
    // and the controls.
    refresh();
}

void CanvasEditor::refresh() {
    // The guest aspect within the sheet's width, never stretched.
    const double aspect = panel_.desk().outputAspect();
    // The width left between two margins of 16 is 788.
    const int room = 820 - 2 * 16;
    // The tighter of the two limits decides. At an aspect of 2 the width allows a height of 394,
    // which is used unless maxHeight is lower.
    const double height = std::min<double>(maxHeight, room / aspect);
    const QSize size(int(std::lround(height * aspect)), int(std::lround(height)));
    stage_->setFixedSize(size);
    canvas_->setGeometry(QRect(QPoint(0, 0), size));
    guide_->setGeometry(QRect(QPoint(0, 0), size));
    // Keeps the frame above the canvas, which shares its rectangle and would otherwise be able to
    // cover it.
    guide_->raise();
    canvas_->setSelectedPart(panel_.state().textPart);
    canvas_->setShow(designShow(panel_));
    controls_->refresh();
}
