/*
 * Builds the footer's widgets in the constructor and from then on mostly shows, hides and relabels
 * them to match the Desk and the Console's standby clip. refresh() is the one pass over that
 * state: it picks the control group, updates the caption, the end menu, the home and blackout
 * controls, and creates or deletes the scrubber. Clicks go straight to the Desk, and their effect
 * on the other controls shows at the next refresh(). Between those passes a timer updates just the
 * remaining time.
 */
#include "console/TransportBar.h"

#include "console/Console.h"
#include "console/ConsoleRules.h"
#include "console/MovieTransport.h"
#include "console/Scrubber.h"
#include "console/TransportKey.h"
#include "console/WebControls.h"
#include "controller/Desk.h"
#include "controller/EditRules.h"
#include "kit/ActionLabel.h"
#include "kit/FittedLabel.h"
#include "kit/Theme.h"
#include "slide_views/SlideButtons.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Draws the check box as a pill: the radius of 8 is about half the 17 pixel height. The first
// colour fills it when off, the second when checked.
QString switchStyle() {
    return QStringLiteral(
               "QCheckBox{spacing:6px;}"
               "QCheckBox::indicator{width:30px;height:17px;border-radius:8px;background:%1;}"
               "QCheckBox::indicator:checked{background:%2;}")
        .arg(Theme::css(Theme::deskRaised().lighter(150)), Theme::css(Theme::warning()));
}

}  // namespace

// The control groups all sit in one row, and the order here fixes only their place from left to
// right. The constructor does not call refresh(), so the caption has no text and no group is
// chosen until the owner calls it.
TransportBar::TransportBar(Console& console, QWidget* parent)
    : QWidget(parent), console_(console), desk_(console.desk()) {
    setObjectName(QStringLiteral("footer"));
    Theme::paintSurface(this, Theme::deskPanel());

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(18, 9, 18, 9);
    rows->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    rows->addLayout(row);

    auto* caption = new QWidget(this);
    caption->setMinimumWidth(82);
    caption->setMaximumWidth(150);
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* lines = new QVBoxLayout(caption);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(3);
    title_ = new FittedLabel(caption);
    title_->setObjectName(QStringLiteral("footerTitle"));
    title_->setFont(Theme::font(Theme::TextStyle::headline));
    title_->setMinimumWidth(82);
    subtitle_ = new QLabel(caption);
    subtitle_->setObjectName(QStringLiteral("footerSubtitle"));
    subtitle_->setFont(Theme::font(Theme::TextStyle::caption));
    subtitle_->setTextFormat(Qt::PlainText);
    subtitle_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    lines->addWidget(title_);
    lines->addWidget(subtitle_);
    // Sets the minimum and maximum width alike, so a longer title cannot push the controls on its
    // right when the clip changes.
    caption->setFixedWidth(127);
    row->addWidget(caption);

    albumKeys_ = new QWidget(this);
    albumKeys_->setObjectName(QStringLiteral("albumKeys"));
    auto* keys = new QHBoxLayout(albumKeys_);
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(5);
    auto* previousPhoto = new TransportKey(
        QStringLiteral("上一张"), QStringLiteral("backward.end.fill"), false, [this] { desk_.stepAlbum(-1); },
        albumKeys_);
    previousPhoto->setObjectName(QStringLiteral("albumPrevious"));
    // The face given here is only a start value; refresh() swaps text and symbol with the desk's
    // paused state while the album runs.
    albumToggle_ = new TransportKey(
        QStringLiteral("暂停轮播"), QStringLiteral("pause.fill"), true, [this] { desk_.toggle(); }, albumKeys_);
    albumToggle_->setObjectName(QStringLiteral("albumToggle"));
    auto* nextPhoto = new TransportKey(
        QStringLiteral("下一张"), QStringLiteral("forward.end.fill"), false, [this] { desk_.stepAlbum(1); },
        albumKeys_);
    nextPhoto->setObjectName(QStringLiteral("albumNext"));
    keys->addWidget(previousPhoto);
    keys->addWidget(albumToggle_);
    keys->addWidget(nextPhoto);
    row->addWidget(albumKeys_);

    // Starts without a playback; refresh() hands one over while slides are on air and takes it
    // back afterwards.
    slideButtons_ = new SlideButtons(nullptr, this);
    webControls_ = new WebControls(desk_, console_.remote(), this);
    movie_ = new MovieTransport(desk_, this);
    row->addWidget(slideButtons_);
    row->addWidget(webControls_);
    row->addWidget(movie_);

    nextSegment_ = new QPushButton(QStringLiteral("下一环节"), this);
    nextSegment_->setObjectName(QStringLiteral("nextSegment"));
    nextSegment_->setFlat(true);
    connect(nextSegment_, &QPushButton::clicked, this, [this] { desk_.advance(1, false); });
    row->addWidget(nextSegment_);

    endMenuButton_ = new QToolButton(this);
    endMenuButton_->setObjectName(QStringLiteral("endMenu"));
    // The button has no action of its own, so a press opens the menu at once. The style below
    // removes the menu arrow and leaves the current choice as the whole face.
    endMenuButton_->setPopupMode(QToolButton::InstantPopup);
    endMenuButton_->setFixedHeight(32);
    endMenuButton_->setFont(Theme::font(Theme::TextStyle::callout, QFont::DemiBold));
    endMenuButton_->setStyleSheet(QStringLiteral("QToolButton{color:%1;background:%2;border:none;border-radius:7px;"
                                                 "padding:0 10px;}QToolButton::menu-indicator{image:none;width:0;}")
                                      .arg(Theme::css(Theme::accent()), Theme::css(Theme::deskRaised())));
    endMenu_ = new QMenu(endMenuButton_);
    endMenu_->setObjectName(QStringLiteral("endMenuItems"));
    endMenuButton_->setMenu(endMenu_);
    row->addWidget(endMenuButton_);
    row->addStretch(1);
    row->addSpacing(2);

    home_ = new ActionLabel(QStringLiteral("回主画面"), QStringLiteral("house"), true, this);
    home_->setObjectName(QStringLiteral("goHome"));
    // Uses the live project and falls back to desk_.project() when there is none. refresh()
    // enables the button by the same choice, so the two have to change together.
    connect(home_, &QPushButton::clicked, this, [this] {
        const std::optional<Project> live = desk_.liveProject();
        desk_.goHome(live ? *live : desk_.project());
    });
    row->addWidget(home_);

    blackout_ = new QCheckBox(QStringLiteral("黑屏"), this);
    blackout_->setObjectName(QStringLiteral("blackout"));
    blackout_->setAccessibleName(QStringLiteral("黑屏"));
    blackout_->setToolTip(QStringLiteral("打开后遮住宾客画面，关闭后显示当前播放进度"));
    blackout_->setStyleSheet(switchStyle());
    // Bound to clicked, which setChecked() does not emit: refresh() can copy the desk's state into
    // the box without writing it back to the desk.
    connect(blackout_, &QCheckBox::clicked, this, [this](bool on) { desk_.isBlackedOut = on; });
    row->addWidget(blackout_);

    progressRow_ = new QWidget(this);
    progressRow_->setObjectName(QStringLiteral("progressRow"));
    progressLayout_ = new QHBoxLayout(progressRow_);
    progressLayout_->setContentsMargins(0, 0, 0, 0);
    progressLayout_->setSpacing(14);
    remaining_ = new QLabel(progressRow_);
    remaining_->setObjectName(QStringLiteral("remainingTime"));
    remaining_->setFont(Theme::digits(Theme::TextStyle::caption));
    // The label is the layout's only item for now; the scrubber is later inserted at index 0, in
    // front of it.
    progressLayout_->addWidget(remaining_);
    // The row keeps its room while no video plays: the bar stays one height, so the standby bar's
    // buttons above it stay where they were from standby to cut.
    progressRow_->setFixedHeight(
        std::max(Scrubber(desk_, nullptr).sizeHint().height(), remaining_->sizeHint().height()));
    QSizePolicy kept = progressRow_->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    progressRow_->setSizePolicy(kept);
    rows->addWidget(progressRow_);

    // Four updates a second keep the remaining time moving while nothing else calls refresh().
    tick_.setInterval(250);
    connect(&tick_, &QTimer::timeout, this, &TransportBar::refreshRemaining);
    tick_.start();
}

// Safe to repeat with unchanged state, since each step sets widgets from the desk's present
// values. The flags below form a ranking, so at most one control group is visible: album first,
// then slides, then a live web clip, then the movie transport.
void TransportBar::refresh() {
    refreshCaption();
    const std::optional<Clip> live = desk_.live();
    const bool album = desk_.albumRunning;
    const bool slides = !album && desk_.interaction.get();
    const bool web = !album && !slides && live && live->shelf() == Shelf::web;
    const bool raffle = desk_.raffleShow.get().has_value();
    // The movie transport is also the group for an idle screen, where it receives the standby
    // clip. A raffle suppresses only this group: with a raffle and a live web clip, web stays true
    // and the web controls are shown.
    const bool movie = !album && !slides && !web && !raffle;
    albumKeys_->setVisible(album);
    if (album)
        albumToggle_->setFace(desk_.paused ? QStringLiteral("继续轮播") : QStringLiteral("暂停轮播"),
                              desk_.paused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill"));
    // Passes null as soon as slides are not the chosen group, so the buttons do not keep a
    // playback that has ended or is covered by the album.
    slideButtons_->setPlayback(slides ? desk_.interaction.get().get() : nullptr);
    slideButtons_->setVisible(slides);
    webControls_->setVisible(web);
    if (web) webControls_->refresh(*live);
    movie_->setVisible(movie);
    if (movie) movie_->refresh(console_.standbyClip());

    nextSegment_->setVisible(!raffle && desk_.activeCue.get() && !desk_.isDrawing());
    refreshEndMenu();

    const std::optional<Project> liveProject = desk_.liveProject();
    home_->setEnabled((liveProject ? *liveProject : desk_.project()).home().has_value());
    if (blackout_->isChecked() != desk_.isBlackedOut) blackout_->setChecked(desk_.isBlackedOut);

    const bool progress = showsProgress(desk_.duration);
    progressRow_->setVisible(progress);
    // The scrubber exists only while there is progress to show. It takes the stretch of the row
    // and leaves the label its natural width at the right.
    if (progress && !scrubber_) {
        scrubber_ = new Scrubber(desk_, progressRow_);
        progressLayout_->insertWidget(0, scrubber_, 1);
    } else if (!progress && scrubber_) {
        // Deleting the widget also takes it out of the layout and clears the QPointer, so the test
        // below skips it and the next video gets a new one.
        delete scrubber_;
    }
    if (scrubber_) scrubber_->refresh();
    refreshRemaining();
}

// Title and subtitle rank their sources separately. With a raffle over a live clip the title is
// the raffle's, while the subtitle still names the clip's shelf; a running album changes only the
// subtitle.
void TransportBar::refreshCaption() {
    const std::optional<Clip> live = desk_.live();
    const std::optional<Clip> standby = console_.standbyClip();
    QString title = QStringLiteral("等待点播");
    if (desk_.raffleShow.get())
        title = desk_.raffleShow->value().title;
    else if (live)
        title = live->title();
    else if (standby)
        title = standby->title();
    // The local variable title hides the free function of that name, which is why the shelf's name
    // is fetched with a leading :: below.
    QString subtitle = QStringLiteral("大屏控制");
    if (desk_.albumRunning)
        subtitle = QStringLiteral("婚纱照循环");
    else if (live)
        subtitle = ::title(live->shelf());
    else if (standby)
        subtitle = QStringLiteral("待播放");
    title_->setFullText(title);
    if (subtitle_->text() != subtitle) subtitle_->setText(subtitle);
}

void TransportBar::refreshEndMenu() {
    const std::optional<Clip> live = desk_.live();
    const bool shown = live && hasEndMode(*live) && !desk_.albumRunning && desk_.liveProjectID;
    endMenuButton_->setVisible(shown);
    // An open menu is left alone: clearing it would delete the entries under the operator's
    // pointer. The text and check marks catch up at the first refresh after it closes.
    if (!shown || endMenu_->isVisible()) return;
    const QString current = title(live->end);
    endMenuButton_->setText(QStringLiteral("播放结束后 · ") + current);
    endMenuButton_->setAccessibleName(QStringLiteral("播放结束后，") + current);
    // The menu owns the actions made by addAction(), so clearing it deletes them along with their
    // connections, and repeated refreshes do not pile up entries.
    endMenu_->clear();
    for (EndMode mode : allEndModes) {
        QAction* choice = endMenu_->addAction(title(mode));
        choice->setObjectName(QStringLiteral("end.") + rawValue(mode));
        choice->setCheckable(true);
        // Checked before the signal is connected; the other way round, building the menu would
        // itself call setLiveEnd().
        choice->setChecked(live->end == mode);
        connect(choice, &QAction::toggled, this, [this, mode](bool on) {
            // Choosing the mode that is already checked unchecks it and arrives here as false. It
            // is ignored, so the mode stays, and the next rebuild restores the mark.
            if (on) desk_.setLiveEnd(mode);
        });
    }
}

// Called by the timer as well as by refresh(), so it has to check for progress itself. Without
// progress the old text stays in the label, which refresh() hides with its row.
void TransportBar::refreshRemaining() {
    if (!showsProgress(desk_.duration)) return;
    const RemainingTime left = remainingTime(desk_.duration, desk_.position());
    remaining_->setText(left.text);
    // The closing flag from remainingTime() switches the text from the accent to the warning
    // colour.
    remaining_->setStyleSheet(
        QStringLiteral("color:%1;").arg(Theme::css(left.closing ? Theme::warning() : Theme::accent())));
}
