/*
 * Shows the staged target or, with none, the next one in line, and sends the staged one to the
 * screen. The widgets are built once; refresh() chooses the target, keeps a copy in shown_ and
 * then sets texts and visibility from it and the desk. cut() works from that copy, so what is
 * taken is what the operator last saw drawn. The console is needed for its desk and for turning to
 * the raffle page after a raffle cue.
 */
#include "console/TakeBar.h"

#include "console/Console.h"
#include "console/ConsoleRules.h"
#include "controller/Desk.h"
#include "kit/ActionLabel.h"
#include "kit/FittedLabel.h"
#include "kit/SymbolIcon.h"
#include "kit/SymbolText.h"
#include "kit/Theme.h"
#include "media/Thumbnail.h"
#include "slides/Slides.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TakeBar::TakeBar(Console& console, QWidget* parent) : QWidget(parent), console_(console), desk_(console.desk()) {
    setObjectName(QStringLiteral("takeBar"));
    setFixedHeight(47);
    setFont(Theme::font(Theme::TextStyle::callout));
    QColor raised = Theme::deskRaised();
    raised.setAlphaF(0.74f);
    Theme::paintSurface(this, raised);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(15, 0, 15, 0);
    row->setSpacing(10);

    hint_ = new SymbolText(Theme::TextStyle::callout, QFont::Normal, this);
    hint_->setObjectName(QStringLiteral("modeHint"));
    row->addWidget(hint_);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("thumbnail"));
    picture_->setFixedSize(62, 36);
    row->addWidget(picture_);

    texts_ = new QWidget(this);
    auto* lines = new QVBoxLayout(texts_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    kind_ = new QLabel(texts_);
    kind_->setObjectName(QStringLiteral("takeKind"));
    kind_->setFont(Theme::font(Theme::TextStyle::caption, QFont::Bold));
    kind_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::accent())));
    title_ = new FittedLabel(texts_);
    title_->setObjectName(QStringLiteral("takeTitle"));
    lines->addWidget(kind_);
    lines->addWidget(title_);
    row->addWidget(texts_);

    note_ = new FittedLabel(this);
    note_->setObjectName(QStringLiteral("takeNote"));
    note_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    row->addWidget(note_);
    row->addStretch(1);

    cancel_ = new QPushButton(QStringLiteral("取消"), this);
    cancel_->setObjectName(QStringLiteral("takeCancel"));
    cancel_->setFlat(true);
    // Emptying staged is the whole of a cancel; at the next refresh() the bar falls back to the
    // next target.
    connect(cancel_, &QPushButton::clicked, this, [this] { desk_.staged = std::nullopt; });
    row->addWidget(cancel_);
    cut_ = new ActionLabel(QStringLiteral("切到大屏"), QStringLiteral("play.fill"), true, this);
    cut_->setObjectName(QStringLiteral("takeCut"));
    connect(cut_, &QPushButton::clicked, this, &TakeBar::cut);
    row->addWidget(cut_);

    busy_ = new QProgressBar(this);
    busy_->setObjectName(QStringLiteral("takePreparing"));
    // A range of 0 to 0 turns the bar into a busy indicator, since no progress figure is available
    // here.
    busy_->setRange(0, 0);
    busy_->setFixedSize(40, 8);
    busy_->setTextVisible(false);
    row->addWidget(busy_);
    busyText_ = new QLabel(QStringLiteral("正在准备"), this);
    row->addWidget(busyText_);

    authorize_ = new QPushButton(QStringLiteral("允许切到本场"), this);
    authorize_->setObjectName(QStringLiteral("authorizeTakeOver"));
    authorize_->setStyleSheet(QStringLiteral("QPushButton{color:%1;}").arg(Theme::css(Theme::warning())));
    connect(authorize_, &QPushButton::clicked, this, [this] { desk_.authorizeTakeOver(); });
    row->addWidget(authorize_);
}

void TakeBar::refresh() {
    const std::optional<Target>& staged = desk_.staged;
    // The next target is a preview only: the cut and cancel buttons below depend on staged, not on
    // shown_.
    shown_ = staged ? staged : desk_.nextTarget(1);

    hint_->setVisible(!shown_);
    hint_->set(
        QStringLiteral("hand.tap"),
        desk_.safeMode ? QStringLiteral("现场模式 · 单击待播，确认后切出") : QStringLiteral("快捷模式 · 单击直出"),
        Theme::secondaryText());

    // A raffle cue is shown by its texts alone, without the clip's picture.
    const bool raffleCue = shown_ && shown_->cue && shown_->cue->raffle;
    picture_->setVisible(shown_ && !raffleCue);
    texts_->setVisible(shown_.has_value());
    note_->setVisible(shown_ && shown_->cue && !shown_->cue->note.isEmpty());
    if (shown_) {
        const Clip& clip = shown_->clip;
        showPicture(clip);
        kind_->setText(staged ? QStringLiteral("待播") : QStringLiteral("下一项"));
        // A cue's own name wins over the clip's title. A cue named 开场 whose clip is still a
        // placeholder reads "开场 · 未就绪".
        title_->setFullText((shown_->cue ? shown_->cue->name : clip.title()) +
                            (clip.placeholder.value_or(false) ? QStringLiteral(" · 未就绪") : QString()));
        if (shown_->cue) note_->setFullText(shown_->cue->note);
    }

    cancel_->setVisible(staged.has_value());
    cut_->setVisible(staged.has_value());
    if (staged) {
        cut_->setTitle(cutTitle(staged->clip.shelf(), desk_.activeScreen.get().has_value()));
        // Cutting is blocked while another wedding holds the screen, while a take is being
        // prepared, and for a placeholder clip. An unset placeholder flag counts as ready.
        cut_->setEnabled(!desk_.foreign() && !desk_.taking && !staged->clip.placeholder.value_or(false));
    }
    busy_->setVisible(desk_.taking);
    busyText_->setVisible(desk_.taking);
    // Doesn't depend on a staged item: the permission can be given before anything is chosen.
    authorize_->setVisible(desk_.foreign());
}

void TakeBar::showPicture(const Clip& clip) {
    // Made on first use because a thumbnail needs a clip to start with; later clips reuse it, so
    // the signal is connected once.
    if (!tile_) {
        tile_ = new Thumbnail(clip, Slides::cachedFile, this);
        connect(tile_, &Thumbnail::imageChanged, this,
                [this] { picture_->setPixmap(QPixmap::fromImage(tile_->picture(devicePixelRatioF()))); });
    }
    tile_->setClip(clip);
    // Draws what the thumbnail has now; if its image changes later, imageChanged repeats this
    // step. The pixel ratio is read anew both times.
    picture_->setPixmap(QPixmap::fromImage(tile_->picture(devicePixelRatioF())));
}

void TakeBar::cut() {
    // The copy the bar showed, never a standby that replaced it unseen.
    if (!shown_ || !desk_.staged.get()) return;
    // A copy, so that the raffle check below still reads the same target if take() leads to a
    // refresh() that rewrites shown_.
    const Target target = *shown_;
    desk_.take(target);
    // Tested after take(): the page turns only if the desk has a raffle show by then.
    if (target.cue && target.cue->raffle && desk_.raffleShow.get())
        console_.change([](ConsoleState& state) { state.rafflePage = true; });
}
