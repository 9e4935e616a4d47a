// The draw history: every round newest first, each winner with how it came
// about, its status and pickup, revoke, a round shown again, and the export.
// Round cards are built as they come near the visible part and kept.
#include "raffle_panel/HistoryStep.h"

#include "controller/Desk.h"
#include "kit/ChangeWatch.h"
#include "kit/Theme.h"
#include "raffle_panel/HistoryCard.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RaffleStepView.h"
#include "raffle_panel/RaffleSteps.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// refresh() takes a copy of the raffle, updates the summary row and the existing cards, then
// placeCards() lays them out and builds further ones. Scrolling and resizing call placeCards()
// alone and work from the copy, so cards_, raffle_ and anyRolling_ have to be brought up to date
// together in refresh().
class HistoryStep final : public RaffleStepView {
  public:
    HistoryStep(RafflePanel& panel, QWidget* parent) : RaffleStepView(parent), panel_(panel) {
        setObjectName(QStringLiteral("history"));
        auto* rows = new QVBoxLayout(this);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(10);

        auto* summaryRow = new QHBoxLayout;
        summary_ = new QLabel(this);
        summary_->setObjectName(QStringLiteral("historySummary"));
        summary_->setFont(Theme::font(Theme::TextStyle::headline));
        revoke_ = new QPushButton(QStringLiteral("撤销最近一轮"), this);
        revoke_->setObjectName(QStringLiteral("revokeButton"));
        revoke_->setAutoDefault(false);
        export_ = new QPushButton(QStringLiteral("导出 CSV…"), this);
        export_->setObjectName(QStringLiteral("exportButton"));
        export_->setAutoDefault(false);
        summaryRow->addWidget(summary_);
        summaryRow->addStretch(1);
        summaryRow->addWidget(revoke_);
        summaryRow->addWidget(export_);
        rows->addLayout(summaryRow);
        connect(revoke_, &QPushButton::clicked, this,
                [this] { panel_.change([](RafflePanelState& state) { state.undo = true; }); });
        connect(export_, &QPushButton::clicked, this, [this] { panel_.exportCSV(); });

        empty_ = new QLabel(QStringLiteral("开奖后，中奖号码会按轮次保存在这里。"), this);
        empty_->setObjectName(QStringLiteral("historyEmpty"));
        empty_->setStyleSheet(QStringLiteral("color:%1;padding:12px 0;").arg(Theme::css(Theme::secondaryText())));
        rows->addWidget(empty_);

        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("historyCards"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* cards = new QWidget;
        column_ = new QVBoxLayout(cards);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(8);
        column_->setAlignment(Qt::AlignTop);
        // Spacer for the rounds without a card; placeCards() keeps it last and sets its height.
        rest_ = new QWidget(cards);
        column_->addWidget(rest_);
        scroll_->setWidget(cards);
        // setWidget() turns on background filling for its widget, so the fills are switched off
        // after that call and not before.
        scroll_->viewport()->setAutoFillBackground(false);
        cards->setAutoFillBackground(false);
        rows->addWidget(scroll_, 1);
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeCards(); });
    }

    void refresh() override {
        const Raffle raffle = panel_.raffle();
        const bool anyRolling = panel_.anyRolling();
        // Only the raffle and a roll anywhere change what the history shows.
        if (!seen_.changed({raffle, anyRolling}) && built_) return;
        // Set before placeCards() runs below, which does nothing until the first refresh has
        // filled raffle_.
        built_ = true;
        raffle_ = raffle;
        anyRolling_ = anyRolling;

        summary_->setText(QStringLiteral("%1 轮 · %2 个中奖号").arg(raffle.rounds.size()).arg(raffle.won().size()));
        const bool someLive =
            std::any_of(raffle.rounds.begin(), raffle.rounds.end(), [](const DrawRound& r) { return r.isLive(); });
        // Follows any roll, not only this project's: the controller drops the revoke then.
        revoke_->setEnabled(someLive && !anyRolling);
        // Revoked rounds count here too: a history without a live round can still be exported.
        export_->setEnabled(!raffle.rounds.isEmpty());
        empty_->setVisible(raffle.rounds.isEmpty());
        scroll_->setVisible(!raffle.rounds.isEmpty());

        QSet<QUuid> present;
        for (const DrawRound& round : raffle.rounds) present.insert(round.id);
        // Drops the cards of rounds no longer in the raffle. The iterator moves on through
        // erase(), since stepping from an erased entry would be invalid.
        for (auto at = cards_.begin(); at != cards_.end();) {
            if (present.contains(at.key())) {
                ++at;
                continue;
            }
            delete at.value();
            at = cards_.erase(at);
        }
        // Only cards that exist are updated here; missing ones are made in placeCards(), which
        // comes after because an update can change a card's height.
        for (HistoryCard* card : std::as_const(cards_)) card->setRound(raffle, anyRolling);
        placeCards();
    }

    void resizeEvent(QResizeEvent* event) override {
        RaffleStepView::resizeEvent(event);
        placeCards();
    }

  private:
    // Lays the built cards out newest first and builds those that come within
    // a screen of the visible part; the rest are stood in for by one spacer of
    // their estimated height, so the scroll bar keeps its measure.
    void placeCards() {
        if (!built_) return;
        const QList<DrawRound>& rounds = raffle_.rounds;
        // Two viewport heights below the scroll position: the visible part and one screen more.
        // The floor of 200 counts while the viewport is still small. At position 0 with a height
        // of 400 the reach is 800; cards of 120 plus 8 spacing give 768 after six and 896 after
        // seven, so seven are built.
        const int reach = scroll_->verticalScrollBar()->value() + 2 * std::max(scroll_->viewport()->height(), 200);
        int bottom = 0;
        int builtHeight = 0;
        int builtCount = 0;
        qsizetype next = 0;
        for (qsizetype at = rounds.size() - 1; at >= 0; --at, ++next) {
            const DrawRound& round = rounds[at];
            HistoryCard* card = cards_.value(round.id);
            // Only a missing card ends the loop; cards already built are laid out again even
            // beyond the reach.
            if (!card && bottom > reach) break;
            if (!card) {
                card = new HistoryCard(panel_, int(at) + 1);
                cards_.insert(round.id, card);
                card->setRound(raffle_, anyRolling_);
            }
            // After a new round its card goes in at 0 and the older ones already stand one place
            // lower, so they are not moved.
            if (column_->indexOf(card) != next) {
                column_->removeWidget(card);
                column_->insertWidget(int(next), card);
            }
            card->show();
            // The hint is used because a card just inserted has not been laid out yet.
            const int height = card->sizeHint().height();
            bottom += height + column_->spacing();
            builtHeight += height;
            ++builtCount;
        }
        const qsizetype unbuilt = rounds.size() - builtCount;
        const int estimate = builtCount ? builtHeight / builtCount : 0;
        // With 50 rounds, seven cards of 120 and spacing 8, the spacer is 43 times 128, or 5504
        // high; with all cards built it is 0.
        rest_->setFixedHeight(int(unbuilt) * (estimate + column_->spacing()));
        column_->removeWidget(rest_);
        column_->addWidget(rest_);
    }

    RafflePanel& panel_;
    QLabel* summary_;
    QPushButton* revoke_;
    QPushButton* export_;
    QLabel* empty_;
    QScrollArea* scroll_;
    QVBoxLayout* column_;
    QWidget* rest_;
    // Keyed by round id, so a card is found again when the list changes; the scroll area's inner
    // widget becomes the cards' parent through the layout.
    QHash<QUuid, HistoryCard*> cards_;
    Raffle raffle_;
    bool anyRolling_ = false;
    bool built_ = false;
    ChangeWatch<std::pair<Raffle, bool>> seen_;
};

}  // namespace

RaffleStepView* makeHistoryStep(RafflePanel& panel, QWidget* parent) {
    return new HistoryStep(panel, parent);
}
