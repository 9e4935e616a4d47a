// The web pool's reports about the live web page, and the web operations the
// controller carries for the guest screen.
#include "controller/Desk.h"

#include "controller/DeskRemote.h"

#include <QPointer>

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
            withdrawalNote_ = sentence;
            goHome(*owner);
        }
    }
    message = sentence;
}

void Desk::changeWebSound(bool on) {
    const std::optional<Clip> clip = live();
    if (!clip || clip->shelf() != Shelf::web) return;
    webMuted = !on;
    webPages.resume(clip->id, on);
}
