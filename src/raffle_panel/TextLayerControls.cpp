/*
 * Builds the box that edits the style of the selected text layer and keeps its widgets in step
 * with the panel's state. An edit takes the whole current style, changes one part of it and hands
 * it back through commitStyle() or, during a slider drag, setDraftStyle(). Whether a draft exists
 * in the panel's state is what tells slide() which of the two to use. Control runs the other way
 * in refresh(), which reads the state into the widgets with the sliders' signals blocked, so
 * showing a style is not taken for an edit.
 */
#include "raffle_panel/TextLayerControls.h"

#include "kit/SymbolText.h"
#include "kit/Theme.h"
#include "raffle_panel/ColorWell.h"
#include "raffle_panel/LookEdits.h"
#include "raffle_panel/LookRules.h"
#include "raffle_panel/RafflePanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Sliders run over integer hundredths.
int steps(double value) {
    // Rounds because hundredths are rarely exact in binary: 0.29 * 100 comes out just below 29,
    // and a plain cast would give 28.
    return int(std::lround(value * 100));
}

}  // namespace

TextLayerControls::TextLayerControls(RafflePanel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("textControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(9);

    auto* header = new QHBoxLayout;
    picker_ = new QComboBox(this);
    picker_->setObjectName(QStringLiteral("textPartPicker"));
    picker_->setAccessibleName(QStringLiteral("调整文字"));
    for (RaffleTextPart part : allRaffleTextParts) picker_->addItem(label(part));
    // activated comes from the operator's choice, not from setCurrentIndex(), so refresh() does
    // not choose a layer again. The index is looked up in the same array that filled the list.
    connect(picker_, &QComboBox::activated, this,
            [this](int index) { chooseTextPart(panel_, allRaffleTextParts[std::size_t(index)]); });
    header->addWidget(picker_);
    header->addStretch(1);
    color_ = new ColorWell(QStringLiteral("选中文字色"), this);
    color_->setObjectName(QStringLiteral("textColorWell"));
    connect(color_, &ColorWell::picked, this, [this](const RaffleRGB& rgb) {
        RaffleTextStyle style = currentStyle(panel_);
        style.color = rgb;
        commitStyle(panel_, style);
    });
    header->addWidget(color_);
    followDefault_ = new QPushButton(QStringLiteral("跟随默认色"), this);
    followDefault_->setObjectName(QStringLiteral("followDefaultColor"));
    // An empty colour means the layer has none of its own; refresh() then hides this button.
    connect(followDefault_, &QPushButton::clicked, this, [this] {
        RaffleTextStyle style = currentStyle(panel_);
        style.color.reset();
        commitStyle(panel_, style);
    });
    header->addWidget(followDefault_);
    auto* reset = new QPushButton(QStringLiteral("恢复此项默认"), this);
    reset->setObjectName(QStringLiteral("resetTextStyle"));
    // The draft goes too: while one exists, slide() writes to it instead of storing the style.
    connect(reset, &QPushButton::clicked, this, [this] {
        setDraftStyle(panel_, std::nullopt);
        commitStyle(panel_, RaffleTextStyle());
    });
    header->addWidget(reset);
    column->addLayout(header);

    warning_ = new SymbolText(Theme::TextStyle::caption, QFont::Normal, this);
    warning_->setObjectName(QStringLiteral("readabilityWarning"));
    warning_->set(QStringLiteral("eye.trianglebadge.exclamationmark"),
                  QStringLiteral("文字可能看不清，建议提高对比度或透明度"), Theme::warning());
    column->addWidget(warning_);

    // The grid must exist before the first styleSlider() call, which adds its row to it.
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(10);
    grid_->setVerticalSpacing(7);
    styleSlider(QStringLiteral("opacitySlider"), QStringLiteral("透明度"), &RaffleTextStyle::opacity, 0, 1, 0, 0);
    styleSlider(QStringLiteral("scaleSlider"), QStringLiteral("字号"), &RaffleTextStyle::scale, 0.5, 2, 0, 1);
    styleSlider(QStringLiteral("xSlider"), QStringLiteral("左右位置"), &RaffleTextStyle::x, -0.35, 0.35, 1, 0);
    styleSlider(QStringLiteral("ySlider"), QStringLiteral("上下位置"), &RaffleTextStyle::y, -1, 1, 1, 1);
    column->addLayout(grid_);

    refresh();
}

void TextLayerControls::styleSlider(const QString& name, const QString& text, double RaffleTextStyle::*field,
                                    double lower, double upper, int row, int column) {
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto* caption = new QLabel(text, line);
    caption->setFont(Theme::font(Theme::TextStyle::callout));
    caption->setFixedWidth(54);
    layout->addWidget(caption);
    auto* slider = new QSlider(Qt::Horizontal, line);
    slider->setObjectName(name);
    slider->setAccessibleName(text);
    // The range is set before valueChanged is connected. A new slider stands at 0, so the range 50
    // to 200 moves it to 50 at once, and a connected slide() would store that as an edit.
    slider->setRange(steps(lower), steps(upper));
    layout->addWidget(slider, 1);
    auto* value = new QLabel(line);
    value->setObjectName(name + QStringLiteral("Value"));
    value->setFont(Theme::digits(Theme::TextStyle::caption));
    value->setFixedWidth(38);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(value);
    grid_->addWidget(line, row, column);
    // The lambda below keeps its own copy of the row, because a reference into rows_ would dangle
    // once push_back() reallocates the vector.
    const Row entry{field, slider, value};
    rows_.push_back(entry);

    // Pressed: the drag's draft starts from the current style; released: one commit.
    connect(slider, &QSlider::sliderPressed, this, [this] { setDraftStyle(panel_, currentStyle(panel_)); });
    connect(slider, &QSlider::valueChanged, this, [this, entry](int step) { slide(entry, step); });
    // Works on a copy of the draft and stores it before dropping it, so the result of the drag is
    // held somewhere throughout. Without a draft, for instance after a reset, there is nothing to
    // store.
    connect(slider, &QSlider::sliderReleased, this, [this] {
        const std::optional<RaffleTextStyle> draft = panel_.state().draftStyle;
        if (!draft) return;
        commitStyle(panel_, *draft);
        setDraftStyle(panel_, std::nullopt);
    });
}

// Turns a slider step back into the field it edits: step 137 on the scale row becomes 1.37. The
// other fields keep their current values.
void TextLayerControls::slide(const Row& row, int step) {
    RaffleTextStyle style = currentStyle(panel_);
    style.*row.field = step / 100.0;
    // sliderPressed has created a draft when the handle is being dragged; a change without one,
    // such as an arrow key, is stored directly.
    if (panel_.state().draftStyle)
        setDraftStyle(panel_, style);
    else
        commitStyle(panel_, style);
}

// The opacity limit is exclusive: 0.50 passes, 0.49 warns. refresh() repeats this condition on
// values it has already read, so a change here belongs there as well.
bool TextLayerControls::warns() const {
    return currentStyle(panel_).opacity < 0.5 || lowContrast(designShow(panel_), panel_.state().textPart);
}

void TextLayerControls::refresh() {
    const RaffleTextPart part = panel_.state().textPart;
    const RaffleTextStyle style = currentStyle(panel_);
    {
        const QSignalBlocker blocker(picker_);
        // Uses the enum value as the list index, so the enum must number the parts in the order of
        // allRaffleTextParts.
        picker_->setCurrentIndex(int(part));
    }
    const RaffleShow show = designShow(panel_);
    // The well gets the show's colour for the layer, so it has one to display even when the style
    // sets none.
    color_->setColor(show.textColor(part));
    followDefault_->setVisible(style.color.has_value());
    warning_->setVisible(style.opacity < 0.5 || lowContrast(show, part));
    for (const Row& row : rows_) {
        // Without the blocker, setMaximum() and setValue() would reach slide() and store a style
        // just because it was displayed.
        const QSignalBlocker blocker(row.slider);
        // The bottom band can only be raised.
        if (row.field == &RaffleTextStyle::y) row.slider->setMaximum(part == RaffleTextPart::reminders ? 0 : 100);
        // Follows the maximum on purpose: coming from the reminders with a maximum of 0, a y of
        // 0.5 would be clamped from 50 to 0.
        row.slider->setValue(steps(style.*row.field));
        row.value->setText(percentText(style.*row.field));
    }
}

void TextLayerControls::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::deskPanel());
    painter.drawRoundedRect(rect(), 9, 9);
}
