/*
 * Builds the child widgets that fill the guest picture. Web content is either a live page surface
 * or the snapshot mirror, wrapped with the clip's layout, and slides are an image renewed on each
 * frame signal.
 */
#include "guest/PictureStandIns.h"

#include "controller/Desk.h"
#include "controller/RaffleShow.h"
#include "controller/SlideDecks.h"
#include "guest/PositionedImage.h"
#include "guest/WebPicture.h"
#include "web/WebAudience.h"
#include "web/WebPagePool.h"
#include "web/WebSurface.h"

#include <QWidget>

namespace {

QWidget* black(QWidget* parent) {
    auto* view = new QWidget(parent);
    view->setAttribute(Qt::WA_NoSystemBackground);  // the picture's own black shows through
    return view;
}

}  // namespace

QWidget* makeRaffleScreen(const RaffleShow&, QWidget* parent) {
    return black(parent);
}

QWidget* makeWebPicture(Desk& desk, WebContent content, const Clip& clip, QWidget* parent) {
    const auto surface = [&](QObject* page, bool interactive) -> QWidget* {
        auto* shown = new WebSurface;
        shown->setInteractive(interactive);
        // The page is laid out at the desk's web viewport, not at this widget's own size.
        shown->showPage(WebPagePool::view(page), desk.webViewport());
        return shown;
    };
    switch (content) {
        case WebContent::black:
            return black(parent);
        case WebContent::guestPage:
            return new WebPicture(surface(desk.guestPage->data(), false), clip.layout, parent);
        case WebContent::mirror:
            return new WebPicture(new WebAudience(desk.webFeed), clip.layout, parent);
        case WebContent::operable:
            return new WebPicture(surface(desk.controlWeb(clip), true), clip.layout, parent);
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return black(parent);
}

QWidget* makeInteractivePicture(SlidePlayback& playback, const Placement& placement, bool, QWidget* parent) {
    auto* page = new PositionedImage(parent);
    // Set once up front, so the base picture shows before any frame signal arrives.
    page->setPicture(playback.base(), placement, false, false);
    // With page as the context, the connection ends when the widget is destroyed. The placement is
    // captured by value because the caller's reference may not outlive this call; a later layout
    // change does not reach the widget.
    QObject::connect(&playback, &SlidePlayback::frameChanged, page,
                     [page, &playback, placement] { page->setPicture(playback.base(), placement, false, false); });
    return page;
}
