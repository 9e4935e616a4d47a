/*
 * Takes one slides clip from its file to a rehearsal that can be clicked through. The first
 * showing starts the chain: start() waits for the converted slides, openDeck() for the playback,
 * and present() puts the picture and the buttons into the sheet, while fail() ends either stage
 * with a sentence in the status line. Both waits compare the task number they began with to task_,
 * which end() raises when the sheet is hidden or destroyed.
 */
#include "tools/SlideTrial.h"

#include "controller/Await.h"
#include "controller/Desk.h"
#include "kit/SymbolText.h"
#include "kit/Theme.h"
#include "slide_views/InteractivePicture.h"
#include "slide_views/SlideButtons.h"
#include "tools/AspectStage.h"
#include "tools/DeckSummary.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

SlideTrial::SlideTrial(Desk& desk, Clip clip, QWidget* parent) : QDialog(parent), desk_(desk), clip_(std::move(clip)) {
    setWindowTitle(QStringLiteral("本机彩排"));
    setFixedSize(810, 555);

    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(18, 18, 18, 18);
    column_->setSpacing(10);

    auto* head = new QHBoxLayout;
    auto* title = new SymbolText(Theme::TextStyle::headline, QFont::DemiBold, this);
    title->set(QStringLiteral("rectangle.on.rectangle"), QStringLiteral("本机彩排 · 不影响宾客大屏"),
               palette().color(QPalette::WindowText));
    head->addWidget(title);
    head->addStretch(1);
    auto* finish = new QPushButton(QStringLiteral("完成"), this);
    finish->setObjectName(QStringLiteral("finish"));
    finish->setDefault(true);
    connect(finish, &QPushButton::clicked, this, &QDialog::accept);
    head->addWidget(finish);
    column_->addLayout(head);

    statusLine_ = new QLabel(status_, this);
    statusLine_->setObjectName(QStringLiteral("status"));
    statusLine_->setFont(Theme::font(Theme::TextStyle::caption));
    statusLine_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    column_->addWidget(statusLine_);
    column_->addStretch(1);

    // The guest screen's shape, or the project's ratio while none is connected.
    connect(&desk_, &Desk::changed, this, [this] {
        // There is no stage before the deck is presented; a change until then needs no handling,
        // as present() asks for the aspect itself.
        if (stage_) stage_->setAspect(desk_.outputAspect());
    });
}

SlideTrial::~SlideTrial() {
    // Needed besides hideEvent(): once this destructor has run, a hide sent by the base class no
    // longer reaches the override.
    end();
}

void SlideTrial::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window returns.
    // Neither they nor a second showing may open the deck again.
    if (started_ || event->spontaneous()) return;
    started_ = true;
    start();
}

void SlideTrial::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Minimising the window is a spontaneous hide and leaves the rehearsal open.
    if (!event->spontaneous()) end();
}

void SlideTrial::start() {
    const int task = task_;
    opening_ = true;
    await<PreparedSlides>(desk_.converted(clip_.url), this, [this, task](Outcome<PreparedSlides> prepared) {
        if (task != task_) return;
        if (prepared.value) return openDeck(*prepared.value, task);
        fail(prepared.error.value_or(status_));
    });
}

void SlideTrial::openDeck(const PreparedSlides& prepared, int task) {
    deck_ = desk_.slideDecks().open(prepared);
    await<Playback>(deck_, this, [this, task](Outcome<Playback> opened) {
        if (task != task_) return;
        // A null playback counts as a failure too, although the future itself gave a value.
        if (opened.value && *opened.value) return present(*opened.value);
        fail(opened.error.value_or(status_));
    });
}

void SlideTrial::present(Playback playback) {
    opening_ = false;
    // The opening is over, so end() will find no running future and stops the playback through
    // session_ instead.
    deck_ = {};
    playback->setGuides(true);
    session_ = std::move(playback);

    // session_ has to be filled before this point, since the picture and the buttons are both
    // built on it.
    auto* picture = new InteractivePicture(*session_, clip_.layout, true);
    picture->setObjectName(QStringLiteral("trialPicture"));
    stage_ = new AspectStage(picture, desk_.outputAspect(), this);
    stage_->setObjectName(QStringLiteral("trialStage"));
    auto* buttons = new SlideButtons(session_.get(), this);
    buttons->setObjectName(QStringLiteral("trialButtons"));
    auto* row = new QHBoxLayout;
    row->addWidget(buttons);
    row->addStretch(1);
    // Before the closing stretch, which then keeps no height of its own.
    const int last = column_->count() - 1;
    // The heading, the status line and the stretch are items 0, 1 and 2, so last is 2: the stage
    // goes in at 2, the button row at 3, and the stretch moves to 4.
    column_->insertWidget(last, stage_, 1);
    column_->insertLayout(last + 1, row);
    column_->setStretch(column_->count() - 1, 0);
    setStatus(deckSummary(session_->pages()));
}

void SlideTrial::fail(const QString& sentence) {
    opening_ = false;
    deck_ = {};
    setStatus(sentence);
}

void SlideTrial::end() {
    // Raised before the cancelling below, so an answer that it sets off already belongs to an old
    // task.
    ++task_;
    opening_ = false;
    // A conversion is shared with standby and cut and runs on; only the
    // opening of the sheet's own playback stops.
    if (deck_.isRunning()) deck_.cancel();
    deck_ = {};
    if (session_) session_->cancel();
}

void SlideTrial::setStatus(const QString& text) {
    status_ = text;
    statusLine_->setText(text);
}
