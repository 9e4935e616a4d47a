#include "web/WebPagePool.h"

#include "controller/Desk.h"
#include "web/EnginePicture.h"
#include "web/FolderScope.h"
#include "web/MediaGate.h"
#include "web/PoolPage.h"
#include "web/PrivacyWatch.h"
#include "web/WebErrorText.h"
#include "web/WebRules.h"

#include <QFileInfo>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

const QString exitedForWaiter = QStringLiteral("网页进程已退出，请重新打开。");
const QString exitedForOwner = QStringLiteral("网页进程已退出，请刷新。");
const QString unshowableWindow = QStringLiteral("网页打开的新窗口无法在本机显示，已留在原页面。");

// The engine loads a page's own content through a data address of at most 2 MB.
constexpr qsizetype contentLimit = 2 * 1024 * 1024;

// A window whose document came from no address: the one it was opened with,
// or what the opener's script wrote into it.
bool withoutAddress(const QUrl& url) {
    return url.isEmpty() || url.scheme() == QLatin1String("about");
}

// The engine keeps page zoom within 0.25 to 5 and ignores anything else.
double pageZoom(std::optional<double> zoom) {
    return std::clamp(zoom.value_or(1.0), 0.25, 5.0);
}

QString folderOf(const QUrl& url) {
    return url.isLocalFile() ? QFileInfo(url.toLocalFile()).absolutePath() : QString();
}

}  // namespace

WebPagePool::WebPagePool(QWebEngineProfile& profile, Clock& clock, QObject* parent)
    : QObject(parent), profile_(profile), clock_(clock) {}

WebPagePool::~WebPagePool() {
    limits_.clear();
    for (QList<QWebEngineView*>& chain : children_) qDeleteAll(chain);
    qDeleteAll(held_.keys());
    qDeleteAll(pages_);
}

void WebPagePool::offstage(QWidget* view) {
    // Shown but on no screen: the engine paints a page it takes as hidden only
    // late or not at all once a surface shows it (seen: white pages).
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->show();
}

void WebPagePool::layOutAt(QSize size) {
    if (size.isEmpty() || size == layoutSize_) return;
    layoutSize_ = size;
    for (QWebEngineView* main : std::as_const(pages_))
        if (!main->graphicsProxyWidget()) main->resize(size);
    for (const QList<QWebEngineView*>& chain : std::as_const(children_))
        for (QWebEngineView* window : chain)
            if (!window->graphicsProxyWidget()) window->resize(size);
}

void WebPagePool::followViewport(const Desk& desk) {
    layOutAt(desk.webViewport().toSize());
    connect(&desk, &Desk::changed, this, [this, &desk] { layOutAt(desk.webViewport().toSize()); });
}

QWebEngineView* WebPagePool::view(QObject* page) {
    return qobject_cast<QWebEngineView*>(page);
}

QWebEngineView* WebPagePool::makeView(const QString& folder, bool onStage) {
    auto* view = new QWebEngineView;
    auto* page = new PoolPage(&profile_, view);
    if (!folder.isEmpty()) page->setUrlRequestInterceptor(new FolderScope(folder, page));
    // The guests see this view's picture, live or mirrored: the engine's
    // scroll bars would stand on the big screen. The page still scrolls.
    page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    view->setPage(page);
    view->resize(layoutSize_);
    if (onStage) offstage(view);
    MediaGate::install(*page);
    PrivacyWatch::install(*page);
    connect(EnginePicture::watch(view, clock_), &EnginePicture::paintedChanged, this, [this, view] { settle(view); });

    page->navigationFilter = [this, view](const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) {
        return allowNavigation(view, url, type, isMainFrame);
    };
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this, view](const QWebEngineLoadingInfo& info) { loadingChanged(view, info); });
    connect(page, &QWebEnginePage::loadProgress, this, [this, view] {
        if (limits_.count(view)) armLimit(view);
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this, view] { terminated(view); });
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this, view](QWebEngineNewWindowRequest& request) { popup(view, request); });
    connect(page, &QWebEnginePage::windowCloseRequested, this, [this, view] { closed(view); });
    return view;
}

QObject* WebPagePool::page(const Clip& clip) {
    if (QWebEngineView* existing = pages_.value(clip.id)) return existing;
    QWebEngineView* view = makeView(folderOf(clip.url));
    view->setZoomFactor(pageZoom(clip.webZoom));
    homes_.insert(view, clip.url);
    pages_.insert(clip.id, view);
    navigate(view, clip.url);
    return view;
}

QObject* WebPagePool::pageFor(const QUuid& clip) const {
    return pages_.value(clip);
}

QObject* WebPagePool::guest(const QUuid& clip) const {
    const QList<QWebEngineView*> chain = children_.value(clip);
    return chain.isEmpty() ? nullptr : chain.last();
}

bool WebPagePool::ready(QObject* page) const {
    QWebEngineView* shown = view(page);
    return shown && loaded_.contains(shown) && !shown->page()->isLoading() && EnginePicture::of(shown)->painted();
}

std::optional<QString> WebPagePool::failure(QObject* page) const {
    const QWebEngineView* shown = view(page);
    if (!shown || !failures_.contains(shown)) return std::nullopt;
    return failures_.value(shown);
}

void WebPagePool::navigate(QWebEngineView* view, const QUrl& url) {
    // A local page reads its folder's files, and only those (FolderScope);
    // the time limit starts with the navigation the engine accepts.
    view->load(url);
}

std::optional<QUuid> WebPagePool::owner(const QWebEngineView* view) const {
    for (auto it = pages_.constBegin(); it != pages_.constEnd(); ++it)
        if (it.value() == view) return it.key();
    for (auto it = children_.constBegin(); it != children_.constEnd(); ++it)
        if (it.value().contains(view)) return it.key();
    return std::nullopt;
}

bool WebPagePool::isMainPage(const QWebEngineView* view, const QUuid& owner) const {
    return pages_.value(owner) == view;
}

QWebEngineView* WebPagePool::front(const QUuid& clip) const {
    const QList<QWebEngineView*> chain = children_.value(clip);
    return chain.isEmpty() ? pages_.value(clip) : chain.last();
}

QList<QWebEngineView*> WebPagePool::viewsOf(const QUuid& clip) const {
    QList<QWebEngineView*> views;
    if (QWebEngineView* main = pages_.value(clip)) views << main;
    views << children_.value(clip);
    return views;
}

void WebPagePool::whenReady(const Clip& clip, std::function<void(std::optional<QString>)> ready) {
    QWebEngineView* main = pages_.value(clip.id);
    if (main && this->ready(main)) {
        ready(std::nullopt);
        return;
    }
    waiting_ = Waiter{clip.id, std::move(ready)};
    if (main) {
        // A loaded page whose picture is on its way is waited for, not loaded again.
        if (!loaded_.contains(main) && !main->page()->isLoading()) navigate(main, clip.url);
    } else {
        page(clip);
    }
}

void WebPagePool::cancelWait() {
    waiting_.reset();
}

void WebPagePool::resolve(const QUuid& id, const std::optional<QString>& text) {
    if (!waiting_ || waiting_->id != id) return;
    const Waiter waiter = *std::exchange(waiting_, std::nullopt);
    waiter.notify(text);
}

bool WebPagePool::allowNavigation(QWebEngineView* view, const QUrl& url, QWebEnginePage::NavigationType,
                                  bool isMainFrame) {
    const QUrl origin = view->url().isEmpty() ? homes_.value(view) : view->url();
    if (!followsLink(url, origin)) {
        if (const std::optional<QUuid> clip = owner(view); clip && refused) refused(*clip, externalLinkText);
        return false;
    }
    if (auto held = held_.find(view); held != held_.end() && isMainFrame && !withoutAddress(url))
        held->navigated = true;
    if (isMainFrame) started(view);
    return true;
}

void WebPagePool::started(QWebEngineView* view) {
    loaded_.remove(view);
    failures_.remove(view);
    EnginePicture::of(view)->documentStarted();
    const std::optional<QUuid> clip = owner(view);
    if (!clip) return;
    armLimit(view);
    if (navigation) navigation(*clip, view);
}

void WebPagePool::armLimit(QWebEngineView* view) {
    limits_[view] = clock_.after(loadLimit, this, [this, view] {
        limits_.erase(view);
        // Told first: the stop that follows reports nothing.
        report(view, timedOutCode, QString());
        view->page()->triggerAction(QWebEnginePage::Stop);
    });
}

void WebPagePool::loadingChanged(QWebEngineView* view, const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            return;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // A load cancelled by a newer one or by stop: nothing to tell.
            limits_.erase(view);
            return;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            finished(view);
            return;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            // An HTTP error status shows the server's own page: the load finished.
            if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
                finished(view);
            else
                report(view, info.errorCode(), info.errorString());
            return;
    }
}

void WebPagePool::finished(QWebEngineView* view) {
    limits_.erase(view);
    loaded_.insert(view);
    EnginePicture::of(view)->documentLoaded();
    settle(view);
    if (held_.contains(view)) release(view);
}

// The waiter hears of its page once the page is loaded and its picture is in the view.
void WebPagePool::settle(QWebEngineView* view) {
    const std::optional<QUuid> clip = owner(view);
    if (!clip || !isMainPage(view, *clip) || !ready(view)) return;
    resolve(*clip, std::nullopt);
}

void WebPagePool::report(QWebEngineView* view, int code, const QString& engineText) {
    limits_.erase(view);
    if (const auto held = held_.constFind(view); held != held_.constEnd()) {
        const QUuid clip = held->clip;
        dropHeld(view);
        if (failed) failed(clip, QStringLiteral("新窗口加载失败：") + webErrorText(code, engineText));
        return;
    }
    const std::optional<QUuid> clip = owner(view);
    if (!clip) return;
    const QString description = webErrorText(code, engineText);
    failures_.insert(view, description);
    const bool main = isMainPage(view, *clip);
    if (main) resolve(*clip, QStringLiteral("网页加载失败：") + description);
    if (failed) failed(*clip, (main ? QStringLiteral("网页") : QStringLiteral("新窗口")) + QStringLiteral("加载失败：") + description);
}

void WebPagePool::terminated(QWebEngineView* view) {
    limits_.erase(view);
    loaded_.remove(view);
    const std::optional<QUuid> clip = owner(view);
    if (!clip) return;
    failures_.insert(view, exitedForOwner);
    if (isMainPage(view, *clip)) resolve(*clip, exitedForWaiter);
    if (failed) failed(*clip, exitedForOwner);
}

void WebPagePool::popup(QWebEngineView* opener, QWebEngineNewWindowRequest& request) {
    const std::optional<QUuid> clip = owner(opener);
    const QUrl address = request.requestedUrl();
    const PopupVerdict verdict = popupVerdict(PopupRequest{
        .targetFrame = false,  // the engine opens links aimed at an existing frame in place
        .hasOwner = clip.has_value(),
        .ownerLiveOrReviewed = clip && (clip == active_ || clip == previewID),
        .url = address.isEmpty() ? std::nullopt : std::optional(address),
        .openerUrl = opener->url(),
    });
    if (verdict == PopupVerdict::refuse) return;
    if (verdict == PopupVerdict::refuseAndTell) {
        if (failed) failed(*clip, externalLinkText);
        return;
    }

    // A blank window stays off stage until it has a document of its own (release).
    const bool blank = verdict == PopupVerdict::openBlank;
    QWebEngineView* window = makeView(folderOf(homes_.value(pages_.value(*clip))), !blank);
    window->resize(opener->size());
    window->setZoomFactor(opener->zoomFactor());
    homes_.insert(window, opener->url());
    if (blank) held_.insert(window, HeldWindow{.clip = *clip, .opener = opener});
    request.openIn(window->page());
    MediaGate::setSuspended(*window->page(), true);
    if (!blank) adopt(*clip, opener, window, true);
}

void WebPagePool::adopt(const QUuid& clip, QWebEngineView* opener, QWebEngineView* window, bool operable) {
    QList<QWebEngineView*>& chain = children_[clip];
    const qsizetype place = chain.indexOf(opener) + 1;  // 0 when the opener is the main page
    for (QWebEngineView* later : chain.mid(place)) teardown(later);
    chain.resize(place);
    chain.append(window);

    if (clip == previewID && previewChanged) previewChanged(window);
    if (guestChanged) guestChanged(clip, window, operable);
}

// A held window has loaded. Its first document is the blank one, perhaps
// written into by the opener: loaded again as the window's own content, at
// the opener's address so that the opener's script still reaches it, it
// shows safely. A document from an address of its own goes on stage.
void WebPagePool::release(QWebEngineView* window) {
    const HeldWindow held = held_.value(window);
    if (withoutAddress(window->url())) {
        copyWritten(window);
        return;
    }
    held_.remove(window);
    const bool openerStays =
        held.opener && (isMainPage(held.opener, held.clip) || children_.value(held.clip).contains(held.opener.data()));
    if (!openerStays) {
        teardown(window);
        return;
    }
    offstage(window);
    adopt(held.clip, held.opener, window, false);
}

void WebPagePool::copyWritten(QWebEngineView* window) {
    HeldWindow& held = held_[window];
    if (held.copying || held.navigated) return;
    held.copying = true;
    QPointer<QWebEngineView> guard(window);
    // Read once the opener's script that wrote it has run to its end.
    window->page()->toHtml([this, guard](const QString& html) {
        if (!guard || !held_.contains(guard) || held_[guard].navigated) return;
        const QByteArray content = html.toUtf8();
        if (content.size() > contentLimit) {
            const QUuid clip = held_[guard].clip;
            dropHeld(guard);
            if (refused) refused(clip, unshowableWindow);
            return;
        }
        guard->page()->setContent(content, QByteArrayLiteral("text/html;charset=UTF-8"), homes_.value(guard));
    });
}

void WebPagePool::dropHeld(QWebEngineView* window) {
    held_.remove(window);
    teardown(window);
}

void WebPagePool::closed(QWebEngineView* view) {
    if (held_.contains(view)) {
        dropHeld(view);
        return;
    }
    const std::optional<QUuid> clip = owner(view);
    if (!clip) return;
    QList<QWebEngineView*>& chain = children_[*clip];
    const qsizetype place = chain.indexOf(view);
    if (place < 0) return;  // a main page closing its own window changes nothing
    for (QWebEngineView* later : chain.mid(place)) teardown(later);
    chain.resize(place);
    QObject* newest = guest(*clip);
    if (clip == previewID && previewChanged) previewChanged(newest);
    if (guestChanged) guestChanged(*clip, newest, !chain.isEmpty());
}

void WebPagePool::closeGuest(const QUuid& clip) {
    if (QWebEngineView* last = view(guest(clip))) closed(last);
}

void WebPagePool::zoom(QObject* page, double factor) {
    if (QWebEngineView* shown = view(page)) shown->setZoomFactor(pageZoom(factor));
}

void WebPagePool::teardown(QWebEngineView* view) {
    loaded_.remove(view);
    failures_.remove(view);
    limits_.erase(view);
    homes_.remove(view);
    auto* page = static_cast<PoolPage*>(view->page());
    page->navigationFilter = nullptr;
    disconnect(page, nullptr, this, nullptr);
    page->triggerAction(QWebEnginePage::Stop);
    MediaGate::setSuspended(*page, true);
    view->hide();
    view->setParent(nullptr);
    // Deleted once the engine's call that led here has returned.
    view->deleteLater();
}

void WebPagePool::resume(const QUuid& clip, bool sound) {
    active_ = clip;
    QWebEngineView* playing = sound ? front(clip) : nullptr;
    for (QWebEngineView* view : viewsOf(clip)) MediaGate::setSuspended(*view->page(), view != playing);
}

void WebPagePool::suspend(const std::optional<QUuid>& clip) {
    if (!clip) return;
    if (active_ == clip) active_.reset();
    for (QWebEngineView* view : viewsOf(*clip)) MediaGate::setSuspended(*view->page(), true);
}

void WebPagePool::drop(const QUuid& clip) {
    if (waiting_ && waiting_->id == clip) waiting_.reset();
    for (QWebEngineView* window : held_.keys())
        if (held_.value(window).clip == clip) dropHeld(window);
    for (QWebEngineView* window : children_.take(clip)) teardown(window);
    if (QWebEngineView* main = pages_.take(clip)) teardown(main);
    if (active_ == clip) active_.reset();
}
