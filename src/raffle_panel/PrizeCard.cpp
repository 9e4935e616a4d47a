/*
 * Draws one prize as a fixed snapshot and reports button presses as signals, changing nothing
 * itself. Label, counts and button state are read once in the constructor, so a changed raffle or
 * prize needs a new card.
 */
#include "raffle_panel/PrizeCard.h"

#include "kit/Theme.h"
#include "raffle/Raffle.h"
#include "raffle_panel/AwardRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

PrizeCard::PrizeCard(const Raffle& raffle, const DrawPrize& prize, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("prizeCard"));
    // The type selector matches this class alone, so the background and rounding do not spread to
    // the child labels and buttons.
    setStyleSheet(QStringLiteral("PrizeCard{background:%1;border-radius:7px;}").arg(Theme::css(Theme::deskPanel())));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    auto* lines = new QVBoxLayout;
    auto* label = new QLabel(prize.label(), this);
    label->setObjectName(QStringLiteral("prizeLabel"));
    label->setFont(Theme::font(Theme::TextStyle::headline));
    auto* counts = new QLabel(AwardRules::prizeCounts(raffle, prize), this);
    counts->setObjectName(QStringLiteral("prizeCounts"));
    counts->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    lines->addWidget(label);
    lines->addWidget(counts);
    row->addLayout(lines);
    row->addStretch(1);

    const bool current = raffle.chosen == prize.id;
    auto* choose = new QPushButton(current ? QStringLiteral("已选用") : QStringLiteral("选用"), this);
    choose->setObjectName(QStringLiteral("choosePrize"));
    // The current prize cannot be chosen again, so its button is disabled and emits no request.
    choose->setEnabled(!current);
    auto* edit = new QPushButton(QStringLiteral("编辑…"), this);
    edit->setObjectName(QStringLiteral("editPrize"));
    row->addWidget(choose);
    row->addWidget(edit);
    // The id is captured by value because the `prize` reference may be gone by the time of a
    // click.
    connect(choose, &QPushButton::clicked, this, [this, id = prize.id] { emit chooseRequested(id); });
    connect(edit, &QPushButton::clicked, this, [this, prize] {
        // The captured prize is const inside the lambda, so the lowered batch goes into a second
        // copy. The card's own counts still show the stored value.
        DrawPrize draft = prize;
        draft.batch = std::min(draft.batch, Raffle::maxBatch);
        emit editRequested(draft);
    });
}
