/*
 * Rehearses the draw in a fixed-size dialog, on the project it was constructed with. An
 * application-made show calls reset(), which loads the raffle into model_ and a standby screen
 * state into show_. Presses of the draw button then go through draw(), which alternates between
 * rolling and result. Both methods end in refresh(), which pushes the notice, the count, the
 * button text and show_ to the widgets. The photo is decoded on another thread and meets this flow
 * through background_, whichever of the decode and the first showing comes first.
 */
#include "raffle_panel/RafflePractice.h"

#include "kit/SymbolText.h"
#include "kit/Theme.h"
#include "library/OrientedPhoto.h"
#include "raffle/DrawError.h"
#include "raffle/FairShuffle.h"
#include "raffle/SecureRandom.h"
#include "raffle_panel/FittedCanvas.h"
#include "raffle_screen/RaffleScreen.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtConcurrent>

RafflePractice::RafflePractice(Clock& clock, const MotionSetting& motion, Project project, double aspect,
                               QWidget* parent)
    : QDialog(parent), clock_(clock), motion_(motion), project_(std::move(project)), aspect_(aspect) {
    setObjectName(QStringLiteral("rehearsal"));
    setWindowTitle(QStringLiteral("独立彩排"));
    setFixedSize(800, 525);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* head = new QHBoxLayout;
    auto* title = new SymbolText(Theme::TextStyle::headline, QFont::DemiBold, this);
    title->set(QStringLiteral("eye"), QStringLiteral("独立彩排"), QColor(255, 149, 0));
    head->addWidget(title);
    noticeLine_ = new QLabel(this);
    noticeLine_->setObjectName(QStringLiteral("notice"));
    head->addWidget(noticeLine_);
    head->addStretch(1);
    auto* leave = new QPushButton(QStringLiteral("退出彩排"), this);
    leave->setObjectName(QStringLiteral("leave"));
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would take
    // Enter. Switching that off here and on the reset button leaves Enter to the draw button.
    leave->setAutoDefault(false);
    connect(leave, &QPushButton::clicked, this, &QDialog::accept);
    head->addWidget(leave);
    column->addLayout(head);

    // The screen's own clock runs its rolling numbers and result pages.
    screen_ = new RaffleScreen(clock_, motion_, RaffleShow::standby(project_, false, clock_.now()));
    screen_->setObjectName(QStringLiteral("practiceScreen"));
    canvas_ = new FittedCanvas(screen_, canvasHighest, this);
    canvas_->setAspect(aspect_);
    canvas_->hide();
    column->addWidget(canvas_, 1);

    auto* controls = new QHBoxLayout;
    auto* again = new QPushButton(QStringLiteral("重置演练"), this);
    again->setObjectName(QStringLiteral("reset"));
    again->setAutoDefault(false);
    connect(again, &QPushButton::clicked, this, &RafflePractice::reset);
    controls->addWidget(again);
    remaining_ = new QLabel(this);
    remaining_->setObjectName(QStringLiteral("remaining"));
    controls->addWidget(remaining_);
    controls->addStretch(1);
    drawButton_ = new QPushButton(this);
    drawButton_->setObjectName(QStringLiteral("draw"));
    drawButton_->setDefault(true);
    drawButton_->setMinimumHeight(36);
    drawButton_->setFont(Theme::font(Theme::TextStyle::headline, QFont::DemiBold));
    connect(drawButton_, &QPushButton::clicked, this, &RafflePractice::draw);
    controls->addWidget(drawButton_);
    column->addLayout(controls);

    decodeBackground();
    // At this point model_ is a default Raffle and show_ is empty, so the canvas stays hidden
    // until showEvent() runs reset().
    refresh();
}

void RafflePractice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for example when a minimised window is
    // restored. Resetting then would throw away a rehearsal in progress.
    if (!event->spontaneous()) reset();
}

void RafflePractice::decodeBackground() {
    const Raffle raffle = project_.raffle.value_or(Raffle());
    if (!raffle.background) return;
    // A large photo takes a quarter of a second to decode: the guest screen's
    // video must not stall while the sheet opens or resets.
    auto* decoding = new QFutureWatcher<QImage>(this);
    // A photo that arrives before the first showing is only kept in background_, where reset()
    // picks it up. A later one is put into the current show_, whose phase and numbers stay as they
    // are. The watcher is a child of the dialog, so closing early ends the callback with it.
    connect(decoding, &QFutureWatcherBase::finished, this, [this, decoding] {
        decoding->deleteLater();
        background_ = decoding->result();
        if (!show_) return;
        show_->image = background_;
        refresh();
    });
    // The lambda owns a copy of the location and captures no `this`, so the worker stays
    // independent of the dialog's lifetime.
    decoding->setFuture(QtConcurrent::run([url = *raffle.background] { return orientedPhoto(url); }));
}

void RafflePractice::reset() {
    model_ = project_.raffle.value_or(Raffle());
    RaffleShow standby = RaffleShow::standby(project_, false, clock_.now());
    standby.image = background_;
    show_ = standby;
    notice_ = QStringLiteral("仅本机 · 正式记录不变");
    refresh();
}

void RafflePractice::draw() {
    if (!show_) return;
    // Both the screen state and the raffle are edited as copies and stored only at the end. A
    // DrawError from plan() or draw() therefore cannot leave one advanced without the other.
    RaffleShow next = *show_;
    Raffle drawn = model_;
    try {
        // The first press finds standby and takes the other branch, the second finds rolling and
        // draws here, the third finds a result and rolls again. The winners come from the raffle's
        // own draw(), not from the order of the numbers on the screen.
        if (next.phase == RaffleShow::Phase::rolling) {
            const DrawRound round = drawn.draw(DrawRequest{});
            next.phase = RaffleShow::Phase::result;
            next.numbers = round.winners;
            next.roundID = round.id;
        } else {
            const DrawPlan plan = drawn.plan(DrawRequest{});
            next.phase = RaffleShow::Phase::rolling;
            next.count = plan.count;
            next.numbers = plan.pool;
            shuffleFront(next.numbers, next.numbers.size(), secureRandom());
            // Clears the id left by the previous result, since no round exists until the reveal.
            next.roundID = std::nullopt;
        }
    } catch (const DrawError& refusal) {
        // The screen and the copy stay as they were; the sentence stays until the next reset.
        notice_ = refusal.reason();
        refresh();
        return;
    }
    next.time = clock_.now();
    // Has to read `drawn` before the next line moves it into model_.
    next.syncReceipts(drawn);
    model_ = std::move(drawn);
    show_ = std::move(next);
    refresh();
}

void RafflePractice::refresh() {
    noticeLine_->setText(notice_);
    remaining_->setText(QStringLiteral("余 %1 号").arg(model_.available().size()));
    const bool rolling = show_ && show_->phase == RaffleShow::Phase::rolling;
    drawButton_->setText(rolling ? QStringLiteral("停止并揭晓") : QStringLiteral("彩排抽取"));
    canvas_->setVisible(show_.has_value());
    if (show_) screen_->setShow(*show_);
}
