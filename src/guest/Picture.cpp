/*
 * Turns the desk's state into one child widget. A change signal schedules a refresh, which
 * condenses the state into a Shown key, rebuilds the child if the key differs, and then passes
 * current data to the raffle, still or video child. child_ owns the place on screen, while still_,
 * video_ and raffle_ are typed aliases of it. leaving_ holds a former child until the web mirror
 * delivers a picture or the content changes again.
 */
#include "guest/Picture.h"

#include "controller/Desk.h"
#include "controller/WebPages.h"
#include "guest/PictureViews.h"
#include "guest/PositionedImage.h"
#include "guest/VideoSurface.h"
#include "raffle_screen/RaffleScreen.h"
#include "slide_views/InteractivePicture.h"

#include <QPainter>

Picture::Picture(Desk& desk, bool audience, QWidget* parent) : QWidget(parent), desk_(desk), audience_(audience) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&desk_, &Desk::changed, this, &Picture::scheduleRefresh);
    if (audience_) connect(&desk_.webFeed, &WebFeed::frameChanged, this, &Picture::mirrorArrived);
    refresh();
}

void Picture::scheduleRefresh() {
    // Further signals before the refresh runs find the flag set and add nothing, so a burst of
    // writes costs one refresh.
    if (std::exchange(scheduled_, true)) return;
    if (audience_) {
        QMetaObject::invokeMethod(this, &Picture::refresh, Qt::QueuedConnection);
        return;
    }
    // The console's copy follows one hop later, so a cut reaches the guests first.
    QMetaObject::invokeMethod(
        this, [this] { QMetaObject::invokeMethod(this, &Picture::refresh, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

void Picture::refresh() {
    // Cleared first, so a change announced during this refresh schedules another one.
    scheduled_ = false;
    const std::optional<Clip> live = desk_.live();
    const std::optional<Project> owner = desk_.liveProject();
    const PictureFacts facts{
        .raffle = desk_.raffleShow->has_value(),
        .liveShelf = live ? std::optional(live->shelf()) : std::nullopt,
        .interaction = desk_.interaction.get() != nullptr,
        .still = !desk_.still->isNull(),
    };
    Shown next{.content = pictureContent(facts)};
    if (next.content == PictureContent::web) {
        // These fields stay at their defaults for other content. Two photos in a row therefore
        // have equal keys, and the existing child just receives a new picture.
        next.web = webContent(audience_, desk_.webAllowed, desk_.operatingGuest, !desk_.guestPage->isNull());
        next.source = next.web == WebContent::guestPage  ? desk_.guestPage->data()
                      : next.web == WebContent::operable ? desk_.controlWeb(*live)
                                                         : nullptr;
        next.viewport = desk_.webViewport();
    } else if (next.content == PictureContent::slides) {
        next.source = desk_.interaction.get().get();
    }

    const bool replaced = next != shown_ || (!child_ && next.content != PictureContent::black);
    if (replaced) {
        // An item still waiting from an earlier change must go before leaving_ can be reassigned.
        dropLeaving();
        const bool waitsForMirror = audience_ && child_ && next.content == PictureContent::web &&
                                    next.web == WebContent::mirror && desk_.webFeed.frame().isNull();
        if (waitsForMirror) {
            leaving_ = child_;
            // The old child was built on a reference to this playback, so ownership moves along
            // with it.
            leavingSlides_ = std::move(slides_);
        } else {
            // Deleted before slides_ is released below, because a slide child refers to that
            // playback.
            delete child_;
        }
        child_ = nullptr;
        slides_ = nullptr;
        // The aliases must be cleared with the child; the code after the switch uses any that is
        // not null.
        still_ = nullptr;
        video_ = nullptr;
        raffle_ = nullptr;
        shown_ = next;
        // The web, slides, still and video cases may dereference live: pictureContent() returns
        // them only when there is a live shelf.
        switch (next.content) {
            case PictureContent::black:
                break;
            case PictureContent::raffle:
                child_ = raffle_ = makeRaffleScreen(desk_, *desk_.raffleShow.get(), this);
                break;
            case PictureContent::web:
                child_ = makeWebPicture(desk_, next.web, *live, this);
                break;
            case PictureContent::slides:
                slides_ = desk_.interaction.get();
                child_ = new InteractivePicture(*slides_, live->layout, !audience_, this);
                break;
            case PictureContent::still:
                child_ = still_ = new PositionedImage(this);
                break;
            case PictureContent::video:
                child_ = video_ = new VideoSurface(desk_.player, this);
                break;
        }
        if (child_) {
            child_->setGeometry(rect());
            child_->show();
        }
        // The new child was created later and would otherwise lie on top.
        if (leaving_) leaving_->raise();
    }
    // The raffle screen is built once and follows every later show.
    if (raffle_ && !replaced) raffle_->setShow(*desk_.raffleShow.get());
    bool stillChanged = false;
    if (still_) {
        const bool blur = blursBackdrop(live->shelf(), owner ? owner->blurFill : std::nullopt);
        const PhotoFit fit = owner ? owner->fit(*live) : PhotoFit::fit;
        stillChanged = still_->setPicture(desk_.still, live->layout, blur, crops(fit, desk_.still->size()));
        still_->setAnimation(desk_.stillFrames);
    }
    if (video_) {
        video_->setPlacement(live->layout);
        video_->transition(desk_.poster, desk_.monitorItem, desk_.videoTransform);
    }
    // A cut is painted now, not after whatever the event queue holds.
    if (replaced || stillChanged) repaint();
}

void Picture::mirrorArrived() {
    // A null frame, as after the feed is cleared, does not end the wait.
    if (!leaving_ || desk_.webFeed.frame().isNull()) return;
    dropLeaving();
    repaint();
}

void Picture::dropLeaving() {
    // The widget goes first, then the playback it refers to.
    delete std::exchange(leaving_, nullptr);
    leavingSlides_ = nullptr;
}

void Picture::resizeEvent(QResizeEvent*) {
    if (child_) child_->setGeometry(rect());
    if (leaving_) leaving_->setGeometry(rect());
}

void Picture::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Qt::black);
}
