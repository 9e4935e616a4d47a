#pragma once

#include "library/Clip.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// A web view, known to the controller only by identity; the web subsystem
// owns the views.
using WebView = QPointer<QObject>;

// The pool of web views for web clips and their pop-up windows. The web
// subsystem implements it on the web engine.
class WebPages {
  public:
    virtual ~WebPages() = default;

    // Set by the owner; called on the GUI thread.
    std::function<void(const QUuid& clip, QObject* view)> navigation;
    std::function<void(const QUuid& clip, const QString& message)> failed;
    std::function<void(const QUuid& clip, QObject* view, bool flag)> guestChanged;
    // A link the page may not follow here (a mail or phone link, another
    // program's scheme): nothing happened to the page, the operator is told.
    std::function<void(const QUuid& clip, const QString& message)> refused;

    // The clip under review in the web check, whether it shows the clip's own
    // page rather than its guest page, and who hears of the reviewed clip's
    // front pop-up changing.
    std::optional<QUuid> previewID;
    bool previewOriginal = false;
    std::function<void(QObject* view)> previewChanged;

    // The clip's main page, created and loading when it has none.
    virtual QObject* page(const Clip& clip) = 0;
    virtual QObject* pageFor(const QUuid& clip) const = 0;
    // The last pop-up window the clip's page opened.
    virtual QObject* guest(const QUuid& clip) const = 0;
    // The view finished its last load and is not loading now.
    virtual bool ready(QObject* view) const = 0;
    // Why the view's last load failed, "无法连接到服务器（net::ERR_CONNECTION_REFUSED）";
    // none while it loads, once it loaded, or for a view the pool does not know.
    virtual std::optional<QString> failure(QObject* view) const = 0;
    // Calls `ready` at once when the page has loaded, else once it loads (no
    // text) or fails (the failure sentence). The one waiter; a later call or
    // cancelWait() drops it unanswered.
    virtual void whenReady(const Clip& clip, std::function<void(std::optional<QString> failure)> ready) = 0;
    virtual void cancelWait() = 0;
    // Closes the clip's last pop-up as if it had closed its own window.
    virtual void closeGuest(const QUuid& clip) = 0;
    // Sets the view's page zoom (1: none).
    virtual void zoom(QObject* view, double factor) = 0;
    virtual void resume(const QUuid& clip, bool sound) = 0;
    virtual void suspend(const std::optional<QUuid>& clip) = 0;
    virtual void drop(const QUuid& clip) = 0;
};

// The snapshot mirror of the guest web page: the latest picture of one view,
// announced on every change.
class WebFeed : public QObject {
    Q_OBJECT
  public:
    // Mirrors `view` at `pixelWidth`, replacing a running mirror.
    virtual void start(QObject* view, int pixelWidth) = 0;
    // Cancels the running snapshot task and clears the picture.
    virtual void stop() = 0;
    // The latest snapshot; null while there is none.
    const QImage& frame() const { return frame_; }

  signals:
    void frameChanged();

  protected:
    void publish(QImage frame) {
        frame_ = std::move(frame);
        emit frameChanged();
    }

  private:
    QImage frame_;
};
