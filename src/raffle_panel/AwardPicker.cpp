/*
 * Shows the raffle's current tier or prize in a combo box and writes the user's choice back.
 * options() derives the whole content from the raffle, refresh() copies it into the box when it
 * differs, and pick() maps a chosen row back through the copy last shown. The box stays empty
 * until the first refresh().
 */
#include "raffle_panel/AwardPicker.h"

#include "raffle/Raffle.h"
#include "raffle_panel/RafflePanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

AwardPicker::AwardPicker(RafflePanel& panel, QWidget* parent) : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("awardPicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(this);
    row->addWidget(title_);
    box_ = new QComboBox(this);
    box_->setObjectName(QStringLiteral("awardChoice"));
    box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(box_);
    // activated fires only on a user's choice, so setting the index from code never calls pick().
    connect(box_, &QComboBox::activated, this, &AwardPicker::pick);
}

AwardPicker::Options AwardPicker::options() const {
    const Raffle raffle = panel_.raffle();
    Options options;
    options.advanced = raffle.advanced;
    if (!raffle.advanced) {
        options.titles = Raffle::tiers;
        // A tier that is not in the list gives -1, which leaves the box with no selection.
        options.current = int(Raffle::tiers.indexOf(raffle.tier));
        return options;
    }
    options.titles.append(QStringLiteral("选择奖品"));
    // prizes runs parallel to titles, so row 0 needs an entry of its own: no prize.
    options.prizes.append(std::nullopt);
    // Stays at row 0 when nothing is chosen or the chosen id matches no prize.
    options.current = 0;
    for (const DrawPrize& prize : raffle.prizes) {
        if (raffle.chosen == prize.id) options.current = int(options.titles.size());
        options.titles.append(prize.label());
        options.prizes.append(prize.id);
    }
    return options;
}

void AwardPicker::refresh() {
    Options now = options();
    // The first look records without a change: fill the box then too.
    const bool first = options_.titles.isEmpty();
    // changed() must run even on the first look, because it also records the value; testing first
    // before it would skip that.
    if (!shown_.changed(now) && !first) return;
    options_ = std::move(now);
    title_->setText(options_.advanced ? QStringLiteral("当前奖品") : QStringLiteral("当前奖项"));
    box_->setAccessibleName(title_->text());
    const QSignalBlocker quiet(box_);
    box_->clear();
    box_->addItems(options_.titles);
    box_->setCurrentIndex(options_.current);
}

void AwardPicker::pick(int at) {
    // The row is checked against, and looked up in, the options last shown, which are the ones the
    // user chose from.
    if (at < 0 || at >= options_.titles.size()) return;
    if (options_.advanced)
        panel_.binding(&Raffle::chosen).set(options_.prizes.at(at));
    else
        panel_.binding(&Raffle::tier).set(options_.titles.at(at));
    // A write dropped during a roll shows the stored choice again.
    box_->setCurrentIndex(options().current);
}
