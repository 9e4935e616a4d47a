// The web pool's reports about the live web page, and the web operations the
// controller carries for the guest screen.
#include "controller/Desk.h"

#include "controller/DeskRemote.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString pageWithdrawnHome = QStringLiteral("网页已撤下，大屏已回主画面。");

}  // namespace

void Desk::installWebCallbacks() {
    QPointer<Desk> self(this);
    webPages.navigation = [self](const QUuid& clip, QObject* view) {
        if (!self || self->liveID.get() != clip) return;
        self->phoneRemote().revokeWeb();
        if (self->liveID.get() != clip || !self->webAllowed) return;
        QObject* shown = self->guestPage->data() ? self->guestPage->data() : self->webPages.pageFor(clip);
        if (shown == view) self->hideWeb(QStringLiteral("页面跳转，已暂停展示，请重新确认。"));
    };
    webPages.failed = [self](const QUuid& clip, const QString& sentence) {
        if (self && self->liveID.get() == clip) self->hideWeb(sentence);
    };
    webPages.guestChanged = [self](const QUuid& clip, QObject* view, bool flag) {
        if (!self || self->liveID.get() != clip) return;
        if (self->webAllowed) self->hideWeb(QStringLiteral("网页窗口已变更，请确认宾客页。"));
        self->operatingGuest = flag;
        self->phoneRemote().revokeWeb();
        self->guestPage = WebView(view);
        self->startMonitor();
    };
    // A refused link left the page as it was: nothing to withdraw, only to tell.
    webPages.refused = [self](const QUuid&, const QString& sentence) {
        if (self) self->message = sentence;
    };
}

QSizeF Desk::webViewport() const {
    if (const std::optional<GuestScreen>& screen = activeScreen.get()) return screen->frame.size();
    return QSizeF(1440, 810);
}

QObject* Desk::controlWeb(const Clip& clip) {
    if (operatingGuest && guestPage->data()) return guestPage->data();
    return webPages.page(clip);
}

void Desk::startMonitor() {
    webFeed.stop();
    const std::optional<Clip> clip = live();
    if (!activeScreen.get() || !clip || !still->isNull() || clip->shelf() != Shelf::web || !webAllowed) return;
    const GuestScreen& screen = *activeScreen.get();
    const int fullWidth = int(screen.frame.width() * screen.backingScale);
    if (QObject* guest = guestPage->data())
        webFeed.start(guest, operatingGuest ? fullWidth : 640);
    else
        webFeed.start(webPages.page(*clip), fullWidth);
}

void Desk::hideWeb(const QString& sentence) {
    phoneRemote().revokeWeb();
    webAllowed = false;
    webFeed.stop();
    changeWebSound(false);
    if (!phoneRemote().hasWebSession() && activeScreen.get()) {
        const std::optional<Project> owner = liveProject();
        if (owner && owner->home()) {
            // The sentence asks to confirm a page the guests no longer wait on once the home
            // clip is up: that clip is told why it came instead.
            withdrawalNote_ = pageWithdrawnHome;
            goHome(*owner);
        }
    }
    message = sentence;
}

void Desk::changeWebSound(bool on) {
    const std::optional<Clip> clip = live();
    if (!clip || clip->shelf() != Shelf::web) return;
    // A withdrawn page stays loaded for the console: its sound would reach the
    // hall while the guests see black.
    if (on && !webAllowed) return;
    webMuted = !on;
    webPages.resume(clip->id, on);
}

void Desk::selectWebControl(bool guest) {
    if (!guestPage->data() || operatingGuest == guest) return;
    phoneRemote().revokeWeb();
    operatingGuest = guest;
    startMonitor();
}

void Desk::setWebZoom(double zoom) {
    const std::optional<Project> owner = liveProject();
    const std::optional<Clip> shown = live();
    if (!owner || !shown || shown->shelf() != Shelf::web) return;
    // The stored clip, not the live view of it: the cue's end mode stays the cue's.
    const auto stored =
        std::find_if(owner->clips.begin(), owner->clips.end(), [&](const Clip& clip) { return clip.id == shown->id; });
    if (stored == owner->clips.end()) return;
    Clip changed = *stored;
    changed.webZoom = zoom;
    webPages.zoom(webPages.page(changed), zoom);
    if (QObject* guest = webPages.guest(changed.id)) webPages.zoom(guest, zoom);
    update(changed, owner->id);
}
