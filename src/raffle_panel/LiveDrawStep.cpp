// The live draw: a preview of the guest raffle screen, what can still be
// drawn, the standby and start/stop buttons, the pickups of the round on
// screen and the way back to another wedding's rolling draw.
#include "raffle_panel/LiveDrawStep.h"

#include "controller/Desk.h"
#include "kit/ChangeWatch.h"
#include "kit/Theme.h"
#include "raffle/DrawError.h"
#include "raffle_panel/AwardPicker.h"
#include "raffle_panel/FittedCanvas.h"
#include "raffle_panel/PickupToggle.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RaffleStepView.h"
#include "raffle_screen/RaffleScreen.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int previewHighest = 215;
constexpr int pickupColumn = 150;

// What the step shows of the raffle itself; recomputed only when the raffle changes
// (a plan over a large roster takes milliseconds).
struct RaffleFigures {
    qint64 drawable = 0;  // winners the next regular round draws; 0 when it cannot be drawn
    qsizetype available = 0;
    qsizetype waiting = 0;              // winners still to collect their prize
    std::optional<qint64> prizeLeft{};  // advanced mode with a prize chosen
};

RaffleFigures figures(const Raffle& raffle) {
    RaffleFigures figures;
    try {
        // Plans a regular round only to read its size; plan() answers a round that cannot be drawn
        // by throwing DrawError, which here means 0 and later disables the start button. The plan
        // itself is not kept, and a click makes a fresh request.
        figures.drawable = raffle.plan(DrawRequest()).count;
    } catch (const DrawError&) {
        figures.drawable = 0;
    }
    figures.available = raffle.available().size();
    figures.waiting = raffle.reminderTickets().size();
    // Stays empty outside advanced mode or without a prize, and refresh() then hides the prize
    // label; a prize with nothing left gives 0 and remains visible.
    if (raffle.advanced)
        if (const std::optional<DrawPrize> prize = raffle.prize()) figures.prizeLeft = raffle.remaining(*prize);
    return figures;
}

QLabel* label(QWidget* parent, const char* name, const QFont& font) {
    auto* text = new QLabel(parent);
    text->setObjectName(QString::fromLatin1(name));
    text->setFont(font);
    return text;
}

// A view over the panel and desk. The constructor builds the fixed widgets once and wires the
// buttons, refresh() fills in texts, visibility and enabled states, and the handlers only pass
// requests to the controller or the panel. The result of a click shows up with the next refresh(),
// so a new piece of state must be read there. While a round rolls anywhere, the award picker,
// standby, adjusting and pickups are disabled; stopping this project's own roll stays possible.
class LiveDrawStep final : public RaffleStepView {
  public:
    LiveDrawStep(RafflePanel& panel, QWidget* parent) : RaffleStepView(parent), panel_(panel), desk_(panel.desk()) {
        setObjectName(QStringLiteral("stage"));
        auto* rows = new QVBoxLayout(this);
        rows->setContentsMargins(2, 2, 2, 2);
        rows->setSpacing(12);

        auto* headRow = new QHBoxLayout;
        heading_ = label(this, "stageHeading", Theme::font(Theme::TextStyle::headline));
        heading_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::accent())));
        award_ = label(this, "stageAward", Theme::font(Theme::TextStyle::body));
        headRow->addWidget(heading_);
        headRow->addStretch(1);
        headRow->addWidget(award_);
        rows->addLayout(headRow);

        // Made without a parent because FittedCanvas adopts it in its constructor. It starts with
        // an empty show and gets its picture in refresh().
        screen_ = new RaffleScreen(desk_.clock(), desk_.motion(), RaffleShow());
        screen_->setObjectName(QStringLiteral("stagePreview"));
        canvas_ = new FittedCanvas(screen_, previewHighest, this);
        rows->addWidget(canvas_);

        auto* countRow = new QHBoxLayout;
        picker_ = new AwardPicker(panel_, this);
        countRow->addWidget(picker_);
        countRow->addStretch(1);
        available_ = label(this, "availableCount", Theme::digits(Theme::TextStyle::body));
        prizeLeft_ = label(this, "prizeLeft", Theme::digits(Theme::TextStyle::body));
        countRow->addWidget(available_);
        countRow->addWidget(prizeLeft_);
        rows->addLayout(countRow);

        auto* actionRow = new QHBoxLayout;
        standby_ = new QPushButton(QStringLiteral("显示候场画面"), this);
        standby_->setObjectName(QStringLiteral("standbyButton"));
        standby_->setAutoDefault(false);
        draw_ = new QPushButton(this);
        draw_->setObjectName(QStringLiteral("drawButton"));
        draw_->setAutoDefault(false);
        draw_->setMinimumHeight(34);
        draw_->setFont(Theme::font(Theme::TextStyle::headline));
        actionRow->addWidget(standby_);
        actionRow->addStretch(1);
        actionRow->addWidget(draw_);
        rows->addLayout(actionRow);
        // The first argument tells the two uses apart: false puts up the standby picture, true
        // starts a roll.
        connect(standby_, &QPushButton::clicked, this, [this] { desk_.presentRaffle(false, DrawRequest()); });
        // One button serves both ends of a round: the panel is asked at the click whether this
        // project is rolling, not when the text was last set.
        connect(draw_, &QPushButton::clicked, this, [this] {
            if (panel_.rolling())
                desk_.revealRaffle();
            else
                desk_.presentRaffle(true, DrawRequest());
        });

        pickups_ = new QWidget(this);
        pickups_->setObjectName(QStringLiteral("pickupBlock"));
        auto* pickupRows = new QVBoxLayout(pickups_);
        pickupRows->setContentsMargins(0, 0, 0, 0);
        auto* pickupHead = new QHBoxLayout;
        auto* pickupTitle = new QLabel(QStringLiteral("本轮领奖"), pickups_);
        pickupTitle->setFont(Theme::font(Theme::TextStyle::headline));
        collected_ = label(pickups_, "collectedCount", Theme::digits(Theme::TextStyle::body));
        collected_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
        adjust_ = new QPushButton(QStringLiteral("选择号码 · 重抽或补抽…"), pickups_);
        adjust_->setObjectName(QStringLiteral("adjustButton"));
        adjust_->setAutoDefault(false);
        pickupHead->addWidget(pickupTitle);
        pickupHead->addWidget(collected_);
        pickupHead->addStretch(1);
        pickupHead->addWidget(adjust_);
        pickupRows->addLayout(pickupHead);
        grid_ = new QGridLayout;
        grid_->setVerticalSpacing(8);
        grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        pickupRows->addLayout(grid_);
        rows->addWidget(pickups_);
        connect(adjust_, &QPushButton::clicked, this, [this] {
            // round_ is set only while the pickup block is shown. The handler below takes its own
            // copy, so a refresh that resets round_ does not touch it.
            if (!round_) return;
            panel_.change([round = *round_](RafflePanelState& state) { state.adjusting = round; });
        });

        back_ = new QPushButton(this);
        back_->setObjectName(QStringLiteral("returnButton"));
        back_->setFlat(true);
        back_->setAutoDefault(false);
        rows->addWidget(back_, 0, Qt::AlignLeft);
        connect(back_, &QPushButton::clicked, this, [this] {
            if (const std::optional<RaffleShow>& show = desk_.raffleShow.get()) desk_.select(show->project);
        });
    }

    void refresh() override {
        const Raffle raffle = panel_.raffle();
        // Figures are taken anew when the raffle changed or on the first pass, so figures_ holds a
        // value for the rest of refresh().
        if (raffle_.changed(raffle) || !figures_) figures_ = figures(raffle);
        const std::optional<RaffleShow> show = panel_.projectShow();
        const bool rolling = panel_.rolling();
        const bool anyRolling = panel_.anyRolling();

        // The show is read without a test while rolling, which relies on rolling() being true only
        // when this project has a show.
        heading_->setText(rolling ? QStringLiteral("正在抽取 %1 份").arg(show->count)
                                  : QStringLiteral("本场累计待领 %1 份").arg(figures_->waiting));
        award_->setVisible(show.has_value());
        if (show) award_->setText(show->label);

        canvas_->setAspect(desk_.outputAspect());
        // Without a show of its own the project previews its standby picture. setShow() is called
        // only for a different show, so refreshes for other reasons leave the screen alone.
        RaffleShow shown = show ? *show : standbyPreview();
        if (!(shown == screen_->show())) screen_->setShow(std::move(shown));

        picker_->refresh();
        // Its choice is a raffle edit, which the controller drops while any round rolls.
        picker_->setEnabled(!anyRolling);
        available_->setText(QStringLiteral("可抽 %1 号").arg(figures_->available));
        prizeLeft_->setVisible(figures_->prizeLeft.has_value());
        if (figures_->prizeLeft) prizeLeft_->setText(QStringLiteral("奖品剩 %1 份").arg(*figures_->prizeLeft));

        standby_->setEnabled(!anyRolling);
        draw_->setText(rolling ? QStringLiteral("停止并揭晓")
                               : QStringLiteral("开始抽奖 · %1 份").arg(figures_->drawable));
        // Stopping is possible whenever this project rolls. Starting needs at least one winner to
        // draw and no roll elsewhere: with 3 drawable while another project rolls, the text says 3
        // but the button is off.
        draw_->setEnabled(rolling || (figures_->drawable >= 1 && !anyRolling));

        refreshPickups(raffle, show);
        refreshReturn(show);
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        RaffleStepView::resizeEvent(event);
        placeToggles();
    }

  private:
    // The project's standby picture as the guests would get it, with the panel's decoded photo.
    RaffleShow standbyPreview() const {
        RaffleShow show = RaffleShow::standby(desk_.project(), false, panel_.state().previewTime);
        show.image = panel_.state().preview;
        show.framing = panel_.frameSetting();
        return show;
    }

    // Finds the round by the show's id in the stored raffle, so the boxes follow the pickups kept
    // there. A show without a round id, an unknown id or a round without active winners hides the
    // block.
    void refreshPickups(const Raffle& raffle, const std::optional<RaffleShow>& show) {
        std::optional<DrawRound> round;
        QStringList winners;
        if (show && show->roundID)
            for (const DrawRound& stored : raffle.rounds)
                if (stored.id == *show->roundID) round = stored;
        if (round) winners = raffle.active(*round);
        pickups_->setVisible(round && !winners.isEmpty());
        // toggles_ and winners_ stay as they are: if the same winners come back, their boxes are
        // used again.
        if (!round || winners.isEmpty()) {
            round_ = std::nullopt;
            return;
        }
        // Compared before winners_ is overwritten. The order counts as well, since box and winner
        // are matched by index.
        const bool rebuild = winners != winners_;
        round_ = round;
        winners_ = winners;
        if (rebuild) {
            // The list is cleared right after the deletion, so that placeToggles() does not meet a
            // dead pointer.
            qDeleteAll(toggles_);
            toggles_.clear();
            for (qsizetype at = 0; at < winners.size(); ++at) toggles_.append(new PickupToggle(desk_, true, pickups_));
            placeToggles();
        }
        qsizetype received = 0;
        // Pickups edited during any roll would not be stored: the boxes wait for the reveal.
        const bool open = !panel_.anyRolling();
        for (qsizetype at = 0; at < winners.size(); ++at) {
            // Done on each pass, not only after a rebuild: the round's pickups, or the round
            // itself, can change while the winners stay the same.
            toggles_[at]->set(*round, winners[at]);
            toggles_[at]->setEnabled(open);
            if (round->received(winners[at]) == true) ++received;
        }
        collected_->setText(QStringLiteral("已领 %1 / %2").arg(received).arg(winners.size()));
        adjust_->setEnabled(!panel_.anyRolling());
    }

    void placeToggles() {
        // A width of 500 gives 500 / 150 = 3 columns, and the box at index 4 lands in row 1,
        // column 1. The minimum of 1 keeps a narrow block from dividing by zero below.
        const int columns = std::max(1, pickups_->width() / pickupColumn);
        for (qsizetype at = 0; at < toggles_.size(); ++at) {
            grid_->removeWidget(toggles_[at]);
            grid_->addWidget(toggles_[at], int(at / columns), int(at % columns));
        }
    }

    void refreshReturn(const std::optional<RaffleShow>& own) {
        const std::optional<RaffleShow>& any = desk_.raffleShow.get();
        QString name;
        // Offered only when this project has no show and another one's is rolling. The name stays
        // empty when no project has that id, or when the project's own name is empty, and the
        // button is then hidden.
        if (!own && any && any->phase == RaffleShow::Phase::rolling)
            for (const Project& project : desk_.library->projects)
                if (project.id == any->project) name = project.name;
        back_->setVisible(!name.isEmpty());
        if (!name.isEmpty()) back_->setText(QStringLiteral("返回「") + name + QStringLiteral("」揭晓"));
    }

    RafflePanel& panel_;
    Desk& desk_;
    QLabel* heading_;
    QLabel* award_;
    RaffleScreen* screen_;
    FittedCanvas* canvas_;
    AwardPicker* picker_;
    QLabel* available_;
    QLabel* prizeLeft_;
    QPushButton* standby_;
    QPushButton* draw_;
    QWidget* pickups_;
    QLabel* collected_;
    QPushButton* adjust_;
    QGridLayout* grid_;
    QPushButton* back_;
    // Parallel to winners_: one box per winner at the same index.
    QList<PickupToggle*> toggles_;
    QStringList winners_;
    std::optional<DrawRound> round_;
    ChangeWatch<Raffle> raffle_;
    std::optional<RaffleFigures> figures_;
};

}  // namespace

RaffleStepView* makeLiveDrawStep(RafflePanel& panel, QWidget* parent) {
    return new LiveDrawStep(panel, parent);
}
