#pragma once

#include "controller/WebPages.h"
#include "platform/Clock.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QWebEnginePage>

#include <map>

class Desk;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;

// The one pool of web views for the run: each web clip's main page and the
// chain of pop-up windows it opened, the last being the clip's guest page.
// It never puts a view on screen (WebSurface does), decides which windows may
// open, tears views down when a page closes its window, answers the one
// readiness waiter (a page is ready once loaded and its picture is in the
// view), tells the controller of failures and guest-page changes,
// and applies the sound rule: only the live clip's front view may play.
class WebPagePool final : public QObject, public WebPages {
    Q_OBJECT
  public:
    // Views load in `profile` (a named one keeps logins over a restart); a
    // load that makes no progress for `loadLimit` seconds is stopped and reported.
    WebPagePool(QWebEngineProfile& profile, Clock& clock, QObject* parent = nullptr);
    ~WebPagePool() override;

    static constexpr double loadLimit = 60.0;

    // Lays every page out at `size`, the size the guests will see it at, so
    // that showing it later changes nothing the engine has to draw again: a
    // view resized as it is shown paints white until the engine's frame at
    // the new size arrives, over a second on a busy machine, and that frame
    // was seen never to come. Views a surface shows keep the surface's size.
    void layOutAt(QSize size);
    // Keeps the pages laid out at the controller's web viewport.
    void followViewport(const Desk& desk);

    // The web view behind one of the pool's identities.
    static QWebEngineView* view(QObject* page);
    // Keeps a view that no surface shows painting, off every screen.
    static void offstage(QWidget* view);

    QObject* page(const Clip& clip) override;
    QObject* pageFor(const QUuid& clip) const override;
    QObject* guest(const QUuid& clip) const override;
    bool ready(QObject* view) const override;
    std::optional<QString> failure(QObject* view) const override;
    void whenReady(const Clip& clip, std::function<void(std::optional<QString>)> ready) override;
    void cancelWait() override;
    void closeGuest(const QUuid& clip) override;
    void zoom(QObject* page, double factor) override;
    void resume(const QUuid& clip, bool sound) override;
    void suspend(const std::optional<QUuid>& clip) override;
    void drop(const QUuid& clip) override;

    // The clip whose page is live and may play.
    std::optional<QUuid> active() const { return active_; }

  private:
    struct Waiter {
        QUuid id;
        std::function<void(std::optional<QString>)> notify;
    };

    // A blank window the pool keeps off stage until its document is one of
    // its own: the engine here takes the whole process down once a shown
    // window's first, script-written document paints.
    struct HeldWindow {
        QUuid clip;
        QPointer<QWebEngineView> opener;
        bool navigated = false;  // sent to an address of its own: nothing to copy
        bool copying = false;
    };

    // A view on a page of ours, listened to; `folder` bounds a local clip's
    // files. A view not put `onStage` yet is never shown.
    QWebEngineView* makeView(const QString& folder, bool onStage = true);
    void navigate(QWebEngineView* view, const QUrl& url);
    std::optional<QUuid> owner(const QWebEngineView* view) const;
    bool isMainPage(const QWebEngineView* view, const QUuid& owner) const;
    QWebEngineView* front(const QUuid& clip) const;
    QList<QWebEngineView*> viewsOf(const QUuid& clip) const;
    void resolve(const QUuid& id, const std::optional<QString>& text);
    void teardown(QWebEngineView* view);

    // The engine's events, one per job.
    bool allowNavigation(QWebEngineView* view, const QUrl& url, QWebEnginePage::NavigationType type,
                         bool isMainFrame);
    void started(QWebEngineView* view);
    void loadingChanged(QWebEngineView* view, const QWebEngineLoadingInfo& info);
    void finished(QWebEngineView* view);
    void settle(QWebEngineView* view);
    void report(QWebEngineView* view, int code, const QString& engineText);
    void terminated(QWebEngineView* view);
    void popup(QWebEngineView* opener, QWebEngineNewWindowRequest& request);
    void adopt(const QUuid& clip, QWebEngineView* opener, QWebEngineView* window, bool operable);
    void release(QWebEngineView* window);
    void copyWritten(QWebEngineView* window);
    void dropHeld(QWebEngineView* window);
    void closed(QWebEngineView* view);
    void armLimit(QWebEngineView* view);

    QWebEngineProfile& profile_;
    Clock& clock_;
    QHash<QUuid, QWebEngineView*> pages_;
    QHash<QUuid, QList<QWebEngineView*>> children_;
    std::optional<QUuid> active_;
    QSet<const QWebEngineView*> loaded_;
    QHash<const QWebEngineView*, QString> failures_;
    std::optional<Waiter> waiting_;
    QHash<const QWebEngineView*, QUrl> homes_;  // the clip address a view's first load came from
    std::map<const QWebEngineView*, ClockTask> limits_;
    QHash<QWebEngineView*, HeldWindow> held_;
    QSize layoutSize_{1440, 810};
};
