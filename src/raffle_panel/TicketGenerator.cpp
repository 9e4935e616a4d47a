/*
 * Runs the sheet that edits a ticket rule and turns it into numbers. Each input writes its change
 * straight into rule_, the sheet's own copy, and the text fields are stored as typed, without a
 * check at that point. generate() then asks the rule for its numbers and passes both to the save
 * callback; a DrawError from either step is shown by showError() and leaves the sheet open.
 * setByCount() keeps the mode in the rule, the two segments and the visible limit field in
 * agreement.
 */
#include "raffle_panel/TicketGenerator.h"

#include "kit/Divider.h"
#include "kit/Theme.h"
#include "raffle/DrawError.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int sheetWidth = 485;
constexpr int padding = 22;

// Sets the text before the caller can connect to the field, so the initial value is not reported
// as an edit. The caller has to connect textChanged itself, or typing never reaches the rule.
QLineEdit* ruleField(const QString& name, const QString& text, const QString& placeholder, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    return field;
}

// A checked toggle or segment must read as on at a glance.
QString checkedLook() {
    // Styles the checked state alone; an unchecked button keeps its normal look.
    return QStringLiteral("QPushButton:checked{background:%1;color:%2;border-radius:4px;padding:3px 8px;}")
        .arg(Theme::css(Theme::accent()), Theme::css(Theme::deskBase()));
}

QLabel* secondaryCaption(const QString& text, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    caption->setFont(Theme::font(Theme::TextStyle::caption));
    caption->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    caption->setWordWrap(true);
    return caption;
}

}  // namespace

// Takes rule and callback by value, so edits do not touch the caller's rule. Widgets are filled
// from rule_ first and connected afterwards.
TicketGenerator::TicketGenerator(TicketRule rule, Save save, QWidget* parent)
    : QDialog(parent), rule_(std::move(rule)), save_(std::move(save)) {
    setObjectName(QStringLiteral("ticketGenerator"));
    setWindowTitle(QStringLiteral("生成抽奖号码"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(14);
    // Makes the dialog follow its layout's size hint, so it grows when the error line appears
    // instead of squeezing the other rows.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new QLabel(QStringLiteral("生成抽奖号码"), this);
    title->setFont(Theme::font(Theme::TextStyle::headline, QFont::Bold));
    column->addWidget(title);

    auto* prefixRow = new QHBoxLayout;
    prefixRow->addWidget(new QLabel(QStringLiteral("号码前缀"), this));
    auto* prefix =
        ruleField(QStringLiteral("ticketPrefix"), rule_.prefix, QStringLiteral("选填，例如 520、NEO 或 Talvik"), this);
    prefixRow->addWidget(prefix, 1);
    column->addLayout(prefixRow);
    connect(prefix, &QLineEdit::textChanged, this, [this](const QString& text) { rule_.prefix = text; });

    // "生成方式": two exclusive segments.
    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(0);
    auto* modeTitle = new QLabel(QStringLiteral("生成方式"), this);
    modeTitle->setContentsMargins(0, 0, 10, 0);
    modeRow->addWidget(modeTitle);
    auto* modes = new QButtonGroup(this);
    byRange_ = new QPushButton(QStringLiteral("按起止号"), this);
    byRange_->setObjectName(QStringLiteral("generateByRange"));
    byCount_ = new QPushButton(QStringLiteral("按起始号和数量"), this);
    byCount_->setObjectName(QStringLiteral("generateByCount"));
    for (QPushButton* segment : {byRange_, byCount_}) {
        segment->setCheckable(true);
        // Push buttons in a dialog are auto-default unless told otherwise; with the focus on a
        // segment, Enter would press it instead of the generate button.
        segment->setAutoDefault(false);
        segment->setStyleSheet(checkedLook());
        modes->addButton(segment);
        modeRow->addWidget(segment, 1);
    }
    modes->setExclusive(true);
    column->addLayout(modeRow);
    // Uses clicked rather than toggled, because setByCount() itself changes the checked states and
    // must not be called again by them.
    connect(byRange_, &QPushButton::clicked, this, [this] { setByCount(false); });
    connect(byCount_, &QPushButton::clicked, this, [this] { setByCount(true); });

    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(new QLabel(QStringLiteral("起始号"), this));
    auto* start = ruleField(QStringLiteral("ticketStart"), rule_.start, QStringLiteral("1"), this);
    rangeRow->addWidget(start, 1);
    limitLabel_ = new QLabel(this);
    limitLabel_->setObjectName(QStringLiteral("ticketLimitLabel"));
    rangeRow->addWidget(limitLabel_);
    // Both fields keep their text; the hidden one comes back with its mode.
    end_ = ruleField(QStringLiteral("ticketEnd"), rule_.end, QStringLiteral("100"), this);
    count_ = ruleField(QStringLiteral("ticketCount"), rule_.count, QStringLiteral("100"), this);
    rangeRow->addWidget(end_, 1);
    rangeRow->addWidget(count_, 1);
    column->addLayout(rangeRow);
    connect(start, &QLineEdit::textChanged, this, [this](const QString& text) { rule_.start = text; });
    connect(end_, &QLineEdit::textChanged, this, [this](const QString& text) { rule_.end = text; });
    connect(count_, &QLineEdit::textChanged, this, [this](const QString& text) { rule_.count = text; });

    column->addWidget(new Divider(Qt::Horizontal, this));

    auto* skipTitle = new QLabel(QStringLiteral("跳过含这些数字的号码"), this);
    skipTitle->setFont(Theme::font(Theme::TextStyle::headline));
    column->addWidget(skipTitle);
    auto* digits = new QHBoxLayout;
    digits->setSpacing(5);
    for (int digit = 0; digit <= 9; ++digit) {
        auto* toggle = new QPushButton(QString::number(digit), this);
        toggle->setObjectName(QStringLiteral("skipDigit%1").arg(digit));
        toggle->setCheckable(true);
        toggle->setAutoDefault(false);
        toggle->setStyleSheet(checkedLook());
        // Set before toggled is connected, so restoring the saved digits does not go through
        // setSkipped().
        toggle->setChecked(rule_.skipped.count(digit) > 0);
        toggle->setFixedWidth(34);
        digits->addWidget(toggle);
        // Captures the digit by value; the loop variable is gone by the time the button is
        // toggled.
        connect(toggle, &QPushButton::toggled, this, [this, digit](bool on) { setSkipped(digit, on); });
    }
    digits->addStretch(1);
    column->addLayout(digits);
    column->addWidget(secondaryCaption(QStringLiteral("只检查流水号，前缀和开头补齐的 0 不参与排除。"), this));

    auto* exceptionRow = new QHBoxLayout;
    exceptionRow->addWidget(new QLabel(QStringLiteral("例外保留"), this));
    auto* exceptions = ruleField(QStringLiteral("ticketExceptions"), rule_.exceptions,
                                 QStringLiteral("例如 4, 14，仍保留 004 和 014"), this);
    exceptionRow->addWidget(exceptions, 1);
    column->addLayout(exceptionRow);
    connect(exceptions, &QLineEdit::textChanged, this, [this](const QString& text) { rule_.exceptions = text; });

    errorLine_ = new QLabel(this);
    errorLine_->setObjectName(QStringLiteral("generatorError"));
    errorLine_->setWordWrap(true);
    errorLine_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::warning())));
    errorLine_->hide();
    column->addWidget(errorLine_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("generatorCancel"));
    cancel->setAutoDefault(false);
    auto* run = new QPushButton(QStringLiteral("生成并加入名单"), this);
    run->setObjectName(QStringLiteral("generateAndAdd"));
    // Enter in one of the text fields presses this button and so generates.
    run->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(run);
    column->addLayout(buttons);
    // Closes without calling save_, so the edits go no further than rule_.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(run, &QPushButton::clicked, this, &TicketGenerator::generate);

    // Has to come last: it uses both segments, the limit label and both limit fields. It also
    // hides the field that the stored mode does not use.
    setByCount(rule_.byCount);
}

// Can be called again with the mode already set, as happens when the checked segment is clicked;
// nothing then changes.
void TicketGenerator::setByCount(bool byCount) {
    rule_.byCount = byCount;
    // An exclusive group refuses to uncheck its checked button. On a switch to the range mode this
    // line therefore has no effect by itself, and checking byRange_ on the next one releases
    // byCount_.
    byCount_->setChecked(byCount);
    byRange_->setChecked(!byCount);
    limitLabel_->setText(byCount ? QStringLiteral("生成数量") : QStringLiteral("截止号"));
    // Hiding a field does not clear it, so an end of 100 is still there after a detour through the
    // count mode.
    count_->setVisible(byCount);
    end_->setVisible(!byCount);
}

// A digit is held at most once: inserting one already present or erasing an absent one leaves the
// set as it was.
void TicketGenerator::setSkipped(int digit, bool skipped) {
    if (skipped)
        rule_.skipped.insert(digit);
    else
        rule_.skipped.erase(digit);
}

void TicketGenerator::generate() {
    try {
        // The numbers are computed before save_ is entered, so a rule that refuses to generate
        // stores nothing. Exceptions other than DrawError pass through to the caller.
        save_(rule_, rule_.numbers());
    } catch (const DrawError& refusal) {
        showError(refusal.reason());
        return;
    }
    // Reached only when save_ has returned; a refusal leaves above with the sheet still open for
    // another try.
    accept();
}

// Keeps the sentence for error() as well as on screen. A later refusal replaces the earlier one.
void TicketGenerator::showError(const QString& reason) {
    error_ = reason;
    errorLine_->setText(reason);
    errorLine_->show();
}
