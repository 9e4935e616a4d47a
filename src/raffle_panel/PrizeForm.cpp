/*
 * Edits a private copy of a prize and hands it to the save callback once it passes savable(). Each
 * field writes its change into the copy, and edits to name, total or batch then update the save
 * button through refresh(). The total is held twice: total_ is empty while the text is no number,
 * whereas prize_.total keeps the last valid one. The dialog closes as accepted after the callback
 * returns without a DrawError.
 */
#include "raffle_panel/PrizeForm.h"

#include "kit/Theme.h"
#include "raffle/DrawError.h"
#include "raffle/Raffle.h"
#include "raffle_panel/BatchField.h"
#include "raffle_panel/RoundSizePicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PrizeForm::PrizeForm(const DrawPrize& prize, Save save, QWidget* parent)
    : QDialog(parent), prize_(prize), total_(prize.total), save_(std::move(save)) {
    setObjectName(QStringLiteral("prizeForm"));
    setWindowTitle(QStringLiteral("奖品设置"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(14);

    auto* heading = new QLabel(QStringLiteral("奖品设置"), this);
    heading->setFont(Theme::font(Theme::TextStyle::headline, QFont::Bold));
    column->addWidget(heading);

    auto* tierRow = new QHBoxLayout;
    tierRow->addWidget(new QLabel(QStringLiteral("所属奖项"), this));
    tier_ = new QComboBox(this);
    tier_->setObjectName(QStringLiteral("prizeTier"));
    tier_->addItems(Raffle::tiers);
    // A tier missing from the list gives index -1: the box shows no choice, and the prize keeps
    // its tier until the operator picks one.
    tier_->setCurrentIndex(int(Raffle::tiers.indexOf(prize_.tier)));
    tierRow->addWidget(tier_, 1);
    column->addLayout(tierRow);
    // activated fires on the operator's choice, not on setCurrentIndex(), so opening the form does
    // not alter the tier.
    connect(tier_, &QComboBox::activated, this, [this](int at) { prize_.tier = Raffle::tiers.at(at); });

    name_ = new QLineEdit(prize_.name, this);
    name_->setObjectName(QStringLiteral("prizeName"));
    name_->setPlaceholderText(QStringLiteral("具体奖品名称"));
    column->addWidget(name_);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        prize_.name = text;
        refresh();
    });

    totalField_ = new BatchField(QStringLiteral("奖品总数"), this);
    // The value is set before the signal is connected, because refresh() uses store_, which is not
    // created yet at this point.
    totalField_->setValue(prize_.total);
    column->addWidget(totalField_);
    connect(totalField_, &BatchField::edited, this, [this](std::optional<qint64> total) {
        // If 12 is followed by text that is no number, prize_.total stays 12 but total_ is empty,
        // which blocks saving the old number by mistake.
        total_ = total;
        if (total) prize_.total = *total;
        refresh();
    });

    batch_ = new RoundSizePicker(this);
    batch_->setValue(prize_.batch);
    column->addWidget(batch_);
    connect(batch_, &RoundSizePicker::picked, this, [this](qint64 batch) {
        prize_.batch = batch;
        refresh();
    });

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("prizeError"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::warning())));
    error_->hide();
    column->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("prizeCancel"));
    // Buttons in a QDialog are auto-default, so a focused cancel button would otherwise take the
    // Enter key from the save button.
    cancel->setAutoDefault(false);
    store_ = new QPushButton(QStringLiteral("保存"), this);
    store_->setObjectName(QStringLiteral("prizeSave"));
    store_->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(store_);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(store_, &QPushButton::clicked, this, [this] {
        // The state is checked again at the click, so the callback receives no prize that fails
        // savable().
        if (!savable(prize_.name, total_, prize_.batch)) return;
        try {
            save_(prize_);
        } catch (const DrawError& refusal) {
            error_->setText(refusal.reason());
            error_->show();
            // Returning here skips accept(), which leaves the dialog open with the edited copy
            // intact.
            return;
        }
        accept();
    });
    refresh();
}

// The missing total is ruled out first, since the second line dereferences it. With a total of 10,
// a batch of 10 passes and 11 fails. The name is trimmed for the test alone and stays as typed in
// the prize.
bool PrizeForm::savable(const QString& name, std::optional<qint64> total, qint64 batch) {
    if (name.trimmed().isEmpty() || !total) return false;
    return *total >= BatchField::lowest && *total <= BatchField::highest && batch >= 1 && batch <= *total;
}

void PrizeForm::refresh() {
    // The batch is checked against the total, so lowering the total from 10 to 4 under a batch of
    // 5 disables saving even though the batch was not touched.
    store_->setEnabled(savable(prize_.name, total_, prize_.batch));
}
