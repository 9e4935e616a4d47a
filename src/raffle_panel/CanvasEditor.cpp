#include "raffle_panel/CanvasEditor.h"

#include "controller/Desk.h"
#include "kit/Theme.h"
#include "raffle_panel/LookState.h"
#include "raffle_panel/TextLayerControls.h"
#include "raffle_screen/RaffleScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The dashed frame that marks the safe area; it takes no clicks.
class GuideFrame final : public QWidget {
  public:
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
        const QRectF inner(all.center() - QPointF(all.width() * 0.45, all.height() * 0.45), all.size() * 0.9);
        painter.drawRect(inner.adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

}  // namespace

CanvasEditor::CanvasEditor(Desk& desk, LookState& look, QWidget* parent) : QWidget(parent), desk_(desk), look_(look) {
    setObjectName(QStringLiteral("enlargedCanvas"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("画布编辑 · 拖动文字，靠近中心自动对齐"), this));
    header->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("完成"), this);
    done->setObjectName(QStringLiteral("canvasDone"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &CanvasEditor::finished);
    header->addWidget(done);
    column->addLayout(header);

    stage_ = new QWidget(this);
    canvas_ = new RaffleScreen(
        desk_.clock(), look_.designShow(), look_.draft().textPart,
        [this](RaffleTextPart part, const RaffleTextStyle& style, bool done) { look_.moveLayer(part, style, done); },
        stage_);
    canvas_->setObjectName(QStringLiteral("canvasScreen"));
    guide_ = new GuideFrame(stage_);
    column->addWidget(stage_, 0, Qt::AlignHCenter);
    column->addWidget(new TextLayerControls(desk_, look_, this));

    connect(&look_, &LookState::changed, this, &CanvasEditor::refresh);
    connect(&desk_, &Desk::changed, this, &CanvasEditor::refresh, Qt::QueuedConnection);
    refresh();
}

void CanvasEditor::refresh() {
    // The guest aspect within the sheet's width, never stretched.
    const double aspect = desk_.outputAspect();
    const int room = 820 - 2 * 16;
    const double height = std::min<double>(maxHeight, room / aspect);
    const QSize size(int(std::lround(height * aspect)), int(std::lround(height)));
    stage_->setFixedSize(size);
    canvas_->setGeometry(QRect(QPoint(0, 0), size));
    guide_->setGeometry(QRect(QPoint(0, 0), size));
    guide_->raise();
    canvas_->setSelectedPart(look_.draft().textPart);
    canvas_->setShow(look_.designShow());
}
