/*
 * Shows one round of the history as a card in two stages. facts() reduces the raffle and the round
 * to plain values, and build() turns those values into widgets; setRound() compares the new values
 * with those last shown and calls build() only when they differ. Whatever a card displays must
 * therefore go through Facts, or a change in it would not reach the screen. The buttons carry a
 * copy of the round and act through the panel and its desk.
 */
#include "raffle_panel/HistoryCard.h"

#include "controller/Desk.h"
#include "kit/Theme.h"
#include "raffle_panel/PickupToggle.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RaffleSteps.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Seconds added to a round's stored date to reach the Unix epoch count that QDateTime takes; a
// date of 0 becomes 978307200000 ms.
constexpr double unixOfReferenceDate = 978307200;

QLabel* text(const QString& content, const QColor& color, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(color)));
    return label;
}

// A round's time of day in the system's short format.
QString timeOfDay(double date) {
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64((date + unixOfReferenceDate) * 1000));
    return QLocale::system().toString(moment.time(), QLocale::ShortFormat);
}

}  // namespace

HistoryCard::HistoryCard(RafflePanel& panel, int number, QWidget* parent)
    : QFrame(parent), panel_(panel), number_(number) {
    setObjectName(QStringLiteral("round_%1").arg(number));
    // The type selector confines background and radius to the card, so the labels inside do not
    // get a panel of their own.
    setStyleSheet(QStringLiteral("HistoryCard{background:%1;border-radius:6px;}").arg(Theme::css(Theme::deskPanel())));
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(10, 10, 10, 10);
    rows_->setSpacing(6);
}

// Uses nothing but its arguments, so equal Facts mean an unchanged card. The number counts from 1,
// as the titles do.
HistoryCard::Facts HistoryCard::facts(const Raffle& raffle, const DrawRound& round, int number, bool anyRolling) {
    Facts facts{.round = round};
    facts.title = QStringLiteral("第 %1 轮 · ").arg(number) + round.label;
    facts.state = round.revoked ? QStringLiteral("已撤销") : rawValue(round.action());
    if (round.source)
        for (qsizetype at = 0; at < raffle.rounds.size(); ++at)
            if (raffle.rounds[at].id == *round.source) {
                // Turns the list index into a round number: index 2 is shown as 3. A source that
                // is not in the list leaves this empty, and the card then has no link line.
                facts.source = int(at) + 1;
                break;
            }
    const QSet<QString> replaced = raffle.replaced(round.id);
    for (qsizetype at = 0; at < round.winners.size(); ++at) {
        const QString& ticket = round.winners[at];
        Line line{.ticket = ticket};
        line.designated = round.designated && round.designated->contains(ticket);
        // The originals run parallel to the winners; the size test leaves a winner past their end
        // without an original.
        if (round.originals && at < round.originals->size()) line.original = round.originals->at(at);
        line.status = raffle.status(ticket, round);
        // A pickup edited during any roll would not be stored.
        line.pickupOpen = round.isLive() && !replaced.contains(ticket) && !anyRolling;
        facts.lines.append(line);
    }
    facts.actions = !raffle.active(round).isEmpty() && !anyRolling;
    return facts;
}

void HistoryCard::setRound(const Raffle& raffle, bool anyRolling) {
    // The card finds its round by position, not by id; a number outside the list leaves the card
    // as it was.
    if (number_ < 1 || number_ > raffle.rounds.size()) return;
    Facts now = facts(raffle, raffle.rounds[number_ - 1], number_, anyRolling);
    // Before the first build shown_ is empty and equals nothing, so the first valid call builds
    // the card. The new facts are moved only after build() has read them.
    if (shown_ == now) return;
    build(now);
    shown_ = std::move(now);
}

void HistoryCard::build(const Facts& facts) {
    // takeAt() hands over the layout item but does not delete its widget, so both are deleted
    // here. Deleting at once, not later, keeps old and new lines from showing together.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) delete widget;
        delete item;
    }
    const QFont body = Theme::font(Theme::TextStyle::body);
    const QFont caption = Theme::font(Theme::TextStyle::caption);

    auto* titleRow = new QWidget(this);
    auto* title = new QHBoxLayout(titleRow);
    title->setContentsMargins(0, 0, 0, 0);
    auto* heading = text(facts.title, Qt::white, Theme::font(Theme::TextStyle::body, QFont::Bold), titleRow);
    heading->setObjectName(QStringLiteral("roundTitle"));
    title->addWidget(heading);
    title->addStretch(1);
    auto* state = text(facts.state, Theme::accent(), body, titleRow);
    state->setObjectName(QStringLiteral("roundState"));
    title->addWidget(state);
    title->addWidget(text(timeOfDay(facts.round.date), Theme::secondaryText(), body, titleRow));
    rows_->addWidget(titleRow);

    if (facts.source) {
        auto* link = text(QStringLiteral("关联第 %1 轮").arg(*facts.source), Theme::secondaryText(), caption, this);
        link->setObjectName(QStringLiteral("roundSource"));
        rows_->addWidget(link);
    }

    for (const Line& line : facts.lines) {
        auto* lineRow = new QWidget(this);
        lineRow->setObjectName(QStringLiteral("winner_") + line.ticket);
        auto* row = new QHBoxLayout(lineRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(text(line.ticket, Qt::white, Theme::digits(Theme::TextStyle::body), lineRow));
        if (line.designated) {
            auto* mark = text(QStringLiteral("指定"), Theme::warning(), body, lineRow);
            mark->setObjectName(QStringLiteral("designatedMark"));
            row->addWidget(mark);
        }
        if (!line.original.isEmpty()) {
            auto* original = text(QStringLiteral("原号 ") + line.original, Theme::secondaryText(), body, lineRow);
            original->setObjectName(QStringLiteral("originalTicket"));
            row->addWidget(original);
        }
        row->addStretch(1);
        auto* status = text(line.status, Theme::secondaryText(), body, lineRow);
        status->setObjectName(QStringLiteral("winnerStatus"));
        row->addWidget(status);
        auto* pickup = new PickupToggle(panel_.desk(), false, lineRow);
        pickup->set(facts.round, line.ticket);
        pickup->setEnabled(line.pickupOpen);
        row->addWidget(pickup);
        rows_->addWidget(lineRow);
    }

    auto* buttonRow = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto* adjust = new QPushButton(QStringLiteral("选择号码 · 重抽或补抽…"), buttonRow);
    adjust->setObjectName(QStringLiteral("adjustRound"));
    auto* again = new QPushButton(QStringLiteral("展示有效中奖号"), buttonRow);
    again->setObjectName(QStringLiteral("showRound"));
    for (QPushButton* button : {adjust, again}) {
        // Keeps Enter in an enclosing dialog from pressing one of these buttons.
        button->setAutoDefault(false);
        button->setEnabled(facts.actions);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    rows_->addWidget(buttonRow);
    // Copied for the two handlers, since facts is a reference that may be gone by the time a
    // button is clicked.
    const DrawRound round = facts.round;
    connect(adjust, &QPushButton::clicked, this,
            [this, round] { panel_.change([&](RafflePanelState& state) { state.adjusting = round; }); });
    connect(again, &QPushButton::clicked, this, [this, round] {
        panel_.desk().displayRound(round);
        panel_.change([](RafflePanelState& state) { state.tab = RaffleStep::stage; });
    });
}
