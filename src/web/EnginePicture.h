#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QPointer>

class PictureProbe;
class QQuickWidget;
class QWebEngineView;

// Whether a web view shows the engine's own picture of its page. "Loaded" is
// not enough: the load can finish before the engine's first frame of the
// page reaches the view, and a view laid out anew keeps its old, smaller
// frame until the next one; meanwhile the view paints its clear colour
// (white). The view is painted once the current document has painted
// (the page's own first paint, told by the engine's paint timing) and the
// view's render widget has drawn a frame of the engine covering the whole view.
// Laid out anew, the engine first draws frames of the new size from the old
// layout (cut off, or widened with the page's background) while the page is
// still busy with its new layout: the view counts as painted again once the
// page tells that a frame of its new layout is drawn. Each new frame is
// looked at; between frames the watcher looks again on the clock, and a page
// still white, or silent about its new layout, after `whiteAfter` counts as painted.
class EnginePicture final : public QObject {
    Q_OBJECT
  public:
    // The view's watcher, made on first use; it lives as long as the view.
    static EnginePicture* watch(QWebEngineView* view, Clock& clock);
    // The watcher of a view that has one, else none.
    static EnginePicture* of(const QWebEngineView* view);

    bool painted() const { return painted_; }
    // A new document is on its way: nothing of it is painted yet.
    void documentStarted();
    // The document has loaded: from now on its first paint is looked for.
    void documentLoaded();

    // The pause between two looks at the page's paint timing and at the view.
    static constexpr double lookPause = 0.05;
    // How long after its load (or a new size) a page that shows nothing but
    // white, or tells of no paint, is looked at before it counts as painted.
    static constexpr double whiteAfter = 2.0;

  signals:
    void paintedChanged();

  private:
    EnginePicture(QWebEngineView* view, Clock& clock);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void attach();
    // The page's own word that it has drawn its layout at a size.
    void laidOut(const QString& notice);
    void rendered();
    void confirm();
    void look();
    void lookLater();
    void askDocument();
    bool lookedLongEnough() const;
    static bool blank(const QImage& picture);
    void setPainted(bool painted);

    QWebEngineView* view_;
    Clock& clock_;
    QPointer<QQuickWidget> widget_;
    QPointer<PictureProbe> probe_;
    QMetaObject::Connection renders_;
    bool loaded_ = false;
    bool documentPainted_ = false;
    bool covers_ = false;
    bool painted_ = false;
    bool asking_ = false;
    bool laidOut_ = true;      // the page has drawn its layout at the view's size
    int document_ = 0;         // counts the documents, so a late answer about an old one is dropped
    double lookingSince_ = 0;  // clock time of the load or of the last new size
    ClockTask nextLook_;
};
