#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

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
class EnginePicture final : public QObject {
    Q_OBJECT
  public:
    // The view's watcher, made on first use; it lives as long as the view.
    static EnginePicture* of(QWebEngineView* view);

    bool painted() const { return painted_; }
    // A new document is on its way: nothing of it is painted yet.
    void documentStarted();
    // The document has loaded: from now on its first paint is looked for.
    void documentLoaded();

    // Looks at the page's paint timing and at the view this many times, 50 ms
    // apart, before taking a page that shows nothing but white as painted.
    static constexpr int looks = 40;

  signals:
    void paintedChanged();

  private:
    explicit EnginePicture(QWebEngineView* view);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void attach();
    void rendered();
    void confirm();
    void look();
    void askDocument();
    static bool blank(const QImage& picture);
    void setPainted(bool painted);

    QWebEngineView* view_;
    QPointer<QQuickWidget> widget_;
    QPointer<PictureProbe> probe_;
    QMetaObject::Connection renders_;
    bool loaded_ = false;
    bool documentPainted_ = false;
    bool covers_ = false;
    bool painted_ = false;
    int looksLeft_ = 0;
    QTimer nextLook_;
};
