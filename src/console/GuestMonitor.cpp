/*
 * Gives the operator a view of the output: a heading with state and controls, and below it a frame
 * with at most one media view at a time. refresh() pulls the whole state from the desk, picks the
 * kind of view through monitorMedia(), lets showMedia() swap it if the kind changed, and then
 * feeds a still or video view. The idle notice is a separate layer that stays in the frame and
 * lies over the media. The buttons write to the console state or the desk and leave the display to
 * the next refresh.
 */
#include "console/GuestMonitor.h"

#include "console/Console.h"
#include "console/MonitorFrame.h"
#include "controller/Desk.h"
#include "guest/LocalVideoMonitor.h"
#include "guest/Picture.h"
#include "guest/PictureRule.h"
#include "guest/PositionedImage.h"
#include "kit/SymbolIcon.h"
#include "kit/SymbolText.h"
#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Height limits in the normal layout; setLarge() lifts the upper one but keeps the lower.
constexpr int smallest = 148;
constexpr int largest = 295;

}  // namespace

GuestMonitor::GuestMonitor(Console& console, QWidget* parent)
    : QWidget(parent), console_(console), desk_(console.desk()) {
    setObjectName(QStringLiteral("monitor"));
    setMinimumHeight(smallest);
    setMaximumHeight(largest);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(5);
    auto* heading = new QWidget(this);
    heading->setObjectName(QStringLiteral("monitorHeading"));
    auto* row = new QHBoxLayout(heading);
    row->setContentsMargins(0, 0, 0, 0);
    mode_ = new SymbolText(Theme::TextStyle::headline, QFont::DemiBold, heading);
    mode_->setObjectName(QStringLiteral("monitorMode"));
    row->addWidget(mode_);
    confirm_ = new QPushButton(QStringLiteral("确认投出当前宾客页"), heading);
    confirm_->setObjectName(QStringLiteral("confirmGuestPage"));
    connect(confirm_, &QPushButton::clicked, this, &GuestMonitor::confirmGuestPage);
    row->addWidget(confirm_);
    blackout_ = new QLabel(QStringLiteral("黑屏已开启"), heading);
    blackout_->setObjectName(QStringLiteral("monitorBlackout"));
    blackout_->setFont(Theme::font(Theme::TextStyle::caption, QFont::Bold));
    blackout_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::warning())));
    row->addWidget(blackout_);
    row->addStretch(1);
    enlarge_ = new QPushButton(heading);
    enlarge_->setObjectName(QStringLiteral("enlargeMonitor"));
    enlarge_->setFlat(true);
    enlarge_->setFocusPolicy(Qt::NoFocus);
    enlarge_->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    connect(enlarge_, &QPushButton::clicked, this,
            [this] { console_.change([](ConsoleState& s) { s.largeMonitor = !s.largeMonitor; }); });
    row->addWidget(enlarge_);
    liveCaption_ = new QLabel(heading);
    liveCaption_->setObjectName(QStringLiteral("monitorLiveCaption"));
    liveCaption_->setTextFormat(Qt::PlainText);
    liveCaption_->setFont(Theme::font(Theme::TextStyle::caption));
    liveCaption_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    row->addWidget(liveCaption_);
    stack->addWidget(heading);

    frame_ = new MonitorFrame(this);
    stack->addWidget(frame_, 1);

    idle_ = new QWidget;
    idle_->setObjectName(QStringLiteral("monitorIdle"));
    // The layer is raised above the media view, so it must let the mouse through to it.
    idle_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* idleStack = new QVBoxLayout(idle_);
    idleStack->setSpacing(8);
    idleStack->addStretch(1);
    const QColor dim = QColor::fromRgbF(1, 1, 1, 0.48f);
    auto* idleSymbol = new QLabel(idle_);
    idleSymbol->setAlignment(Qt::AlignCenter);
    idleSymbol->setPixmap(symbolPixmap(QStringLiteral("rectangle.dashed"), 30, dim, devicePixelRatioF()));
    idleText_ = new QLabel(idle_);
    idleText_->setObjectName(QStringLiteral("monitorIdleText"));
    idleText_->setAlignment(Qt::AlignCenter);
    idleText_->setFont(Theme::font(Theme::TextStyle::caption));
    idleText_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(dim)));
    idleStack->addWidget(idleSymbol);
    idleStack->addWidget(idleText_);
    idleStack->addStretch(1);
    frame_->addLayer(idle_);
}

void GuestMonitor::setLarge(bool large) {
    // QWIDGETSIZE_MAX is Qt's value for no limit, so going large removes the cap instead of
    // raising it.
    setMaximumHeight(large ? QWIDGETSIZE_MAX : largest);
    setSizePolicy(QSizePolicy::Expanding, large ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    // The height alone isn't enough: in a box layout the stretch factor decides who gets the spare
    // room. Without a parent or with another kind of layout this step is skipped.
    if (auto* column = parentWidget() ? qobject_cast<QBoxLayout*>(parentWidget()->layout()) : nullptr)
        column->setStretchFactor(this, large ? 1 : 0);
}

void GuestMonitor::refresh() {
    const std::optional<Clip> live = desk_.live();
    const std::optional<Project> liveProject = desk_.liveProject();
    const bool liveWeb = live && live->shelf() == Shelf::web;
    const bool guestWindow = desk_.activeScreen.get().has_value();

    QString title;
    if (liveWeb)
        title = desk_.webAllowed ? QStringLiteral("已指定宾客页") : QStringLiteral("网页仅本机");
    else
        title = guestWindow ? QStringLiteral("大屏监看") : QStringLiteral("本机预演");
    mode_->set(QStringLiteral("display"), title, Qt::white);
    confirm_->setVisible(liveWeb && !desk_.webAllowed);
    // With a guest page present, confirming is possible only while operatingGuest is set; without
    // one the button stays enabled, and confirmGuestPage() does the checking.
    confirm_->setEnabled(!(desk_.guestPage.get() && !desk_.operatingGuest));
    blackout_->setVisible(desk_.isBlackedOut);

    const bool large = console_.state().largeMonitor;
    const QString help = large ? QStringLiteral("收起预演") : QStringLiteral("放大预演");
    enlarge_->setIcon(symbolIcon(large ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                                       : QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                 Theme::accent(), 14));
    enlarge_->setAccessibleName(help);
    enlarge_->setToolTip(help);

    liveCaption_->setVisible(liveProject.has_value());
    if (liveProject)
        liveCaption_->setText(liveProject->name + QStringLiteral("  /  ") + (live ? live->title() : QString()));

    frame_->setGeometryOf(desk_.outputAspect(), desk_.screenScale());
    // Has to run before the two blocks below: it creates the view and sets still_ or video_ to
    // match media_, so testing media_ there is enough to use the pointer.
    showMedia(monitorMedia(desk_.raffleShow.get() || desk_.interaction.get(), liveWeb, guestWindow,
                           !desk_.still->isNull(), live.has_value(), desk_.monitorItem != 0));
    if (media_ == MonitorMedia::still && live) {
        // Without a project the picture is fitted and gets no blurred backdrop.
        const PhotoFit fit = liveProject ? liveProject->fit(*live) : PhotoFit::fit;
        const bool blur = liveProject && blursBackdrop(live->shelf(), liveProject->blurFill);
        still_->setPicture(desk_.still, live->layout, blur, crops(fit, desk_.still->size()));
        still_->setAnimation(desk_.stillFrames);
    }
    if (media_ == MonitorMedia::video && live) video_->bind(desk_.monitorItem, desk_.videoTransform, live->layout);
    // A raffle can run without a live clip, so both are checked before the notice appears.
    idle_->setVisible(!live && !desk_.raffleShow.get());
    idleText_->setText(desk_.finishedCue.get() ? QStringLiteral("播放结束 · 黑屏") : QStringLiteral("等待点播"));
}

void GuestMonitor::confirmGuestPage() {
    const std::optional<Clip> live = desk_.live();
    if (!live) {
        desk_.message = QStringLiteral("页面尚未就绪。");
        return;
    }
    // A page already held as the guest page comes first; otherwise the live clip's own page is
    // looked up. It may be missing or not ready, and then webAllowed stays as it was and the
    // operator gets the message.
    QObject* page = desk_.guestPage.get() ? desk_.guestPage.get().data() : desk_.webPages.page(*live);
    if (page && desk_.webPages.ready(page)) {
        desk_.webAllowed = true;
        desk_.startMonitor();
        desk_.message = std::nullopt;  // the withdrawal it answers
    } else {
        desk_.message = QStringLiteral("页面尚未就绪。");
    }
}

void GuestMonitor::showMedia(MonitorMedia media) {
    // The same kind keeps its view, as rebuilding on each refresh would replace a running picture
    // or video. The test of mediaView_ lets a call through when media_ already holds the wanted
    // kind but no view exists yet; the kind nothing has no view, so it may return.
    if (media == media_ && (mediaView_ || media == MonitorMedia::nothing)) return;
    media_ = media;
    // The typed pointers refer to the same object as mediaView_, so all of them are cleared with
    // it; the matching one is set again with the new view.
    delete mediaView_;
    mediaView_ = nullptr;
    picture_ = nullptr;
    still_ = nullptr;
    video_ = nullptr;
    switch (media) {
        case MonitorMedia::composition:
            mediaView_ = picture_ = new Picture(desk_, false);
            break;
        case MonitorMedia::still:
            mediaView_ = still_ = new PositionedImage;
            break;
        case MonitorMedia::video:
            mediaView_ = video_ = new LocalVideoMonitor(desk_.player);
            break;
        case MonitorMedia::nothing:
            return;
    }
    mediaView_->setObjectName(QStringLiteral("monitorContent"));
    frame_->addLayer(mediaView_);
    // Keeps the idle notice above the view just added.
    idle_->raise();
    mediaView_->show();
}
