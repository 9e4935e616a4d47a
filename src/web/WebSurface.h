#pragma once

#include <QGraphicsView>
#include <QPointer>
#include <QSizeF>

class QGraphicsItem;
class QGraphicsProxyWidget;
class QWebEngineView;

// Shows one of the pool's web views laid out at a fixed viewport (normally
// the guest screen's size) and scaled, in x and y on their own, into this
// widget's size, so the operator's small monitor shows what the big screen
// shows. A web view sits in one place at a time: the last show() wins and
// takes the page from any other surface, unless that surface keeps it. The
// pool owns the page; the surface gives it back when it goes.
class WebSurface final : public QGraphicsView {
    Q_OBJECT
  public:
    explicit WebSurface(QWidget* parent = nullptr);
    ~WebSurface() override;

    // Puts `page` on this surface at `viewport`; an interactive surface takes
    // clicks and keys, the guests' surface never does.
    void showPage(QWebEngineView* page, QSizeF viewport);
    void setInteractive(bool interactive);
    // A surface that keeps its page (the web check, modal over the console)
    // only borrows it: surfaces asking for the page meanwhile wait, and when
    // this one lets it go the page goes to the one that asked last.
    void setKeepsPage(bool keeps) { keepsPage_ = keeps; }

    QWebEngineView* page() const;
    QSizeF viewport() const { return viewport_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void take(QWebEngineView* page);
    void place();
    void release();
    static WebSurface* shownOn(QWebEngineView* page);
    WebSurface* lastAskingFor(QWebEngineView* page) const;
    void focusPage();
    void adoptPopups();
    void coverUntilPainted(QWebEngineView* page, QSizeF viewport);
    void uncover();

    QGraphicsScene scene_;
    QPointer<QGraphicsProxyWidget> proxy_;
    // The page's last picture (or black) over a page laid out anew, until
    // the engine's picture at the new size is in the view.
    QGraphicsItem* cover_ = nullptr;
    QMetaObject::Connection coverWatch_;
    QSizeF viewport_{1440, 810};
    bool interactive_ = true;
    bool keepsPage_ = false;
    // The page last asked of this surface, shown or waiting for a keeper to
    // let it go, and when it was asked.
    QPointer<QWebEngineView> wanted_;
    quint64 askedAt_ = 0;
};
