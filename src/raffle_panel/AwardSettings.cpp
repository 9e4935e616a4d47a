/*
 * Builds the award step once and then keeps it in line with the raffle. The constructor creates
 * both the tier part and the prize part, and refresh() shows the one that fits the raffle's mode
 * and fills in the values. User actions take one of two paths: changes to the raffle go through
 * the desk, while opening the prize form or the designation sheet only changes the panel's state.
 * The caller must run refresh() after construction, since the constructor fills in no raffle
 * values.
 */
#include "raffle_panel/AwardSettings.h"

#include "controller/Desk.h"
#include "kit/Divider.h"
#include "kit/Theme.h"
#include "raffle_panel/AwardPicker.h"
#include "raffle_panel/AwardRules.h"
#include "raffle_panel/PrizeCard.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RoundSizePicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* secondary(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    return label;
}

}  // namespace

AwardSettings::AwardSettings(RafflePanel& panel, QWidget* parent) : RaffleStepView(parent), panel_(panel) {
    setObjectName(QStringLiteral("settingsStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    tierPart_ = new QWidget(this);
    tierPart_->setObjectName(QStringLiteral("tierSettings"));
    auto* tierColumn = new QVBoxLayout(tierPart_);
    tierColumn->setContentsMargins(0, 0, 0, 0);
    awardPicker_ = new AwardPicker(panel_, tierPart_);
    roundSize_ = new RoundSizePicker(tierPart_);
    tierColumn->addWidget(awardPicker_, 0, Qt::AlignLeft);
    tierColumn->addWidget(roundSize_);
    column->addWidget(tierPart_);
    // The picker only reports a value; limiting, storing and showing it again happen in
    // setRoundSize().
    connect(roundSize_, &RoundSizePicker::picked, this, &AwardSettings::setRoundSize);

    prizePart_ = new QWidget(this);
    prizePart_->setObjectName(QStringLiteral("prizeSettings"));
    auto* prizeColumn = new QVBoxLayout(prizePart_);
    prizeColumn->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("奖品清单"), prizePart_);
    heading->setFont(Theme::font(Theme::TextStyle::headline));
    auto* add = new QPushButton(QStringLiteral("添加奖品…"), prizePart_);
    add->setObjectName(QStringLiteral("addPrize"));
    header->addWidget(heading);
    header->addStretch(1);
    header->addWidget(add);
    prizeColumn->addLayout(header);
    // Left empty here; showPrizes() fills this layout and empties it again on each rebuild.
    cards_ = new QVBoxLayout;
    prizeColumn->addLayout(cards_);
    column->addWidget(prizePart_);
    // Adding opens the form on a default DrawPrize; the raffle itself is not changed by this
    // click.
    connect(add, &QPushButton::clicked, this,
            [this] { panel_.change([](RafflePanelState& state) { state.editing = DrawPrize(); }); });

    column->addWidget(new Divider(Qt::Horizontal, this));
    auto* designation = new QHBoxLayout;
    preset_ = new QPushButton(QStringLiteral("内定中奖号码…"), this);
    preset_->setObjectName(QStringLiteral("presetTickets"));
    summary_ = secondary(QString(), this);
    summary_->setObjectName(QStringLiteral("presetSummary"));
    designation->addWidget(preset_);
    designation->addWidget(summary_, 1);
    column->addLayout(designation);
    connect(preset_, &QPushButton::clicked, this,
            [this] { panel_.change([](RafflePanelState& state) { state.preset = true; }); });

    auto* caption =
        secondary(QStringLiteral("指定号按名单顺序优先中奖，超出本轮份数的留到下轮。其他奖项会避开这些号码。"), this);
    caption->setFont(Theme::font(Theme::TextStyle::caption));
    caption->setWordWrap(true);
    column->addWidget(caption);
}

// Compares whole raffles, so a change to any compared field rebuilds the step, prize cards
// included.
void AwardSettings::refresh() {
    const Raffle raffle = panel_.raffle();
    // Tier, prizes, counts and designations all follow from the raffle;
    // a publish that left it alone changes nothing here.
    if (seen_ == raffle) return;
    seen_ = raffle;
    // The two conditions are opposites, so one part is shown at a time.
    tierPart_->setVisible(!raffle.advanced);
    prizePart_->setVisible(raffle.advanced);
    if (raffle.advanced)
        showPrizes(raffle);
    else
        awardPicker_->refresh();
    roundSize_->setValue(raffle.batch());
    // In the advanced mode numbers are designated for a prize, so the button waits until there is
    // a current one. The simple mode always has a tier to designate for.
    preset_->setEnabled(!raffle.advanced || raffle.prize().has_value());
    summary_->setText(AwardRules::designationSummary(raffle));
}

// The value is limited before it is stored, under the current tier's key, so each tier keeps its
// own round size. A value of 40 is stored as 12.
void AwardSettings::setRoundSize(qint64 value) {
    panel_.desk().updateRaffle(
        [held = AwardRules::heldRoundSize(value)](Raffle& raffle) { raffle.batches[raffle.tier] = held; });
    // A write dropped during a roll shows the stored value again.
    roundSize_->setValue(panel_.raffle().batch());
}

// Rebuilds the cards from scratch, in the order of the raffle's prizes, instead of updating them
// in place.
void AwardSettings::showPrizes(const Raffle& raffle) {
    // takeAt() hands over the layout item, and deleting that item does not delete its widget, so
    // both are deleted here. Without the first delete the old cards would stay on screen as
    // children of prizePart_.
    while (QLayoutItem* item = cards_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const DrawPrize& prize : raffle.prizes) {
        auto* card = new PrizeCard(raffle, prize, prizePart_);
        cards_->addWidget(card);
        // Choosing a card writes the raffle through the desk, whereas editing one only places a
        // draft in the panel's state.
        connect(card, &PrizeCard::chooseRequested, this,
                [this](const QUuid& id) { panel_.desk().updateRaffle([&](Raffle& raffle) { raffle.chosen = id; }); });
        connect(card, &PrizeCard::editRequested, this, [this](const DrawPrize& draft) {
            panel_.change([&](RafflePanelState& state) { state.editing = draft; });
        });
    }
}
