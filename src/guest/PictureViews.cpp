/*
 * Builds the live views of the guest picture out of what the desk holds. The web builder turns the
 * content kind into an unpainted widget, a mirror fed by the web feed or a surface showing a page,
 * and wraps the last two in a frame placed by the clip's layout.
 */
#include "guest/PictureViews.h"

#include "controller/Desk.h"
#include "controller/RaffleShow.h"
#include "guest/WebPicture.h"
#include "raffle_screen/RaffleScreen.h"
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

RaffleScreen* makeRaffleScreen(Desk& desk, const RaffleShow& show, QWidget* parent) {
    return new RaffleScreen(desk.clock(), desk.motion(), show, std::nullopt, {}, parent);
}

QWidget* makeWebPicture(Desk& desk, WebContent content, const Clip& clip, QWidget* parent) {
    if (content == WebContent::black) return black(parent);
    auto* picture = new WebPicture(clip.layout, parent);
    // Sized first, because setContent places the content from the frame's current size.
    picture->setGeometry(parent->rect());
    if (content == WebContent::mirror) {
        picture->setContent(new WebAudience(desk.webFeed, WebAudience::Stopped::keepsLastPicture));
        return picture;
    }
    const bool interactive = content == WebContent::operable;
    auto* surface = new WebSurface;
    surface->setInteractive(interactive);
    picture->setContent(surface);
    QObject* page = interactive ? desk.controlWeb(clip) : desk.guestPage->data();
    // Comes after setContent, so the surface already stands in its frame when it gets the page.
    surface->showPage(WebPagePool::view(page), desk.webViewport());
    return picture;
}
