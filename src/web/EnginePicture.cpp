#include "web/EnginePicture.h"

#include "web/PoolPage.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGImageNode>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

// An empty item in the render widget's scene. Its node, a plain QSGNode,
// gives a way into the scene graph, where the engine's frame is an image node.
class PictureProbe final : public QQuickItem {
  public:
    explicit PictureProbe(QQuickItem* parent) {
        setParentItem(parent);
        setFlag(ItemHasContents);
    }
    ~PictureProbe() override;

    // The size of the engine's frame in the scene, empty while there is none.
    QSizeF frameSize() const;
    bool hasNode() const { return node_ != nullptr; }

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

  private:
    // The scene graph deletes the node when it likes (a widget hidden, a
    // scene rebuilt): the node tells the probe.
    struct Marker final : QSGNode {
        PictureProbe* owner;
        explicit Marker(PictureProbe* probe) : owner(probe) {}
        ~Marker() override {
            if (owner) owner->node_ = nullptr;
        }
    };

    Marker* node_ = nullptr;
};

PictureProbe::~PictureProbe() {
    if (node_) node_->owner = nullptr;
}

QSGNode* PictureProbe::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    if (old) return old;
    node_ = new Marker(this);
    return node_;
}

namespace {

const QSGImageNode* imageIn(const QSGNode* node) {
    if (const auto* image = dynamic_cast<const QSGImageNode*>(node)) return image;
    for (const QSGNode* child = node->firstChild(); child; child = child->nextSibling())
        if (const QSGImageNode* image = imageIn(child)) return image;
    return nullptr;
}

// In the page's main frame: three frames after a resize, its new layout has
// been drawn; the console line says so, with the size it was laid out at.
QString layoutNoticeSource() {
    return QStringLiteral(R"JS(
(function () {
    if (window.__orvaneLayoutNotice) return;
    window.__orvaneLayoutNotice = true;
    const tell = () => console.debug('%1laid-out ' + innerWidth + 'x' + innerHeight);
    addEventListener('resize', () => requestAnimationFrame(() => requestAnimationFrame(() => requestAnimationFrame(tell))));
})();
)JS")
        .arg(PoolPage::noticeMark);
}

}  // namespace

QSizeF PictureProbe::frameSize() const {
    if (!node_) return {};
    const QSGNode* top = node_;
    while (top->parent()) top = top->parent();
    const QSGImageNode* frame = imageIn(top);
    return frame ? frame->rect().size() : QSizeF();
}

EnginePicture* EnginePicture::watch(QWebEngineView* view, Clock& clock) {
    if (EnginePicture* existing = of(view)) return existing;
    return new EnginePicture(view, clock);
}

EnginePicture* EnginePicture::of(const QWebEngineView* view) {
    return view ? view->findChild<EnginePicture*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

EnginePicture::EnginePicture(QWebEngineView* view, Clock& clock) : QObject(view), view_(view), clock_(clock) {
    // The render widget is replaced when the page moves to another renderer.
    view_->installEventFilter(this);
    attach();
    if (auto* page = qobject_cast<PoolPage*>(view_->page())) {
        QWebEngineScript notice;
        notice.setName(QStringLiteral("orvane-layout-notice"));
        notice.setSourceCode(layoutNoticeSource());
        notice.setInjectionPoint(QWebEngineScript::DocumentCreation);
        notice.setRunsOnSubFrames(false);
        notice.setWorldId(QWebEngineScript::ApplicationWorld);
        page->scripts().insert(notice);
        page->noticed = [self = QPointer(this)](const QString& line) {
            if (self) self->laidOut(line);
        };
    }
}

bool EnginePicture::eventFilter(QObject* watched, QEvent* event) {
    // A new size is unpainted until a frame at that size is drawn, and a
    // white frame at it is looked at again as after a load.
    if (watched == widget_ && event->type() == QEvent::Resize) {
        lookingSince_ = clock_.now();
        // A document still loading is laid out at the new size from the start.
        if (loaded_) laidOut_ = false;
        setPainted(false);
        return false;
    }
    if (watched == view_ && (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved))
        QMetaObject::invokeMethod(this, &EnginePicture::attach, Qt::QueuedConnection);
    return false;
}

void EnginePicture::attach() {
    auto* widget = qobject_cast<QQuickWidget*>(view_->focusProxy());
    if (!widget || widget == widget_ || !widget->rootObject()) return;
    disconnect(renders_);
    delete probe_;
    if (widget_) widget_->removeEventFilter(this);
    widget_ = widget;
    widget_->installEventFilter(this);
    probe_ = new PictureProbe(widget->rootObject());
    renders_ = connect(widget->quickWindow(), &QQuickWindow::afterRendering, this, &EnginePicture::rendered,
                       Qt::DirectConnection);
    setPainted(false);
}

void EnginePicture::documentStarted() {
    ++document_;
    loaded_ = false;
    laidOut_ = true;
    documentPainted_ = false;
    asking_ = false;
    nextLook_.cancel();
    setPainted(false);
}

void EnginePicture::laidOut(const QString& notice) {
    static const QRegularExpression form(QStringLiteral("^laid-out (\\d+)x(\\d+)$"));
    const QRegularExpressionMatch told = form.match(notice);
    if (!told.hasMatch() || !widget_) return;
    // The page's size in its own pixels, which page zoom makes larger or smaller.
    const QSizeF expected = QSizeF(widget_->size()) / view_->zoomFactor();
    if (qAbs(told.captured(1).toInt() - expected.width()) > 1 || qAbs(told.captured(2).toInt() - expected.height()) > 1)
        return;
    laidOut_ = true;
    // A frame drawn now shows the new layout.
    if (probe_) probe_->update();
}

void EnginePicture::documentLoaded() {
    loaded_ = true;
    lookingSince_ = clock_.now();
    askDocument();
}

// Inside the widget's rendering: only whether the engine's frame covers the
// view is noted here; the rest is looked at once the rendering is over.
void EnginePicture::rendered() {
    if (!probe_) return;
    if (!probe_->hasNode()) {
        probe_->update();
        return;
    }
    const QSizeF frame = probe_->frameSize();
    const QSizeF whole = widget_->size();
    covers_ = !frame.isEmpty() && qAbs(frame.width() - whole.width()) < 1 && qAbs(frame.height() - whole.height()) < 1;
    if (!covers_)
        setPainted(false);
    else if (painted_)
        return;
    else if (documentPainted_)
        QMetaObject::invokeMethod(this, &EnginePicture::confirm, Qt::QueuedConnection);
    else if (loaded_)
        QMetaObject::invokeMethod(this, &EnginePicture::askDocument, Qt::QueuedConnection);
}

// The frame can still be the engine's blank one of the empty document that
// came before the page: a view showing nothing but its clear colour is
// looked at again, until it has been looked at long enough (a page that is
// plain white).
void EnginePicture::confirm() {
    if (!documentPainted_ || !covers_ || painted_) return;
    if (!lookedLongEnough() && (!laidOut_ || blank(view_->grab().toImage()))) {
        lookLater();
        return;
    }
    setPainted(true);
}

bool EnginePicture::lookedLongEnough() const {
    return clock_.now() - lookingSince_ >= whiteAfter;
}

bool EnginePicture::blank(const QImage& picture) {
    if (picture.isNull()) return true;
    const QRgb clear = qRgb(255, 255, 255);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            if (picture.pixel((2 * x + 1) * picture.width() / 32, (2 * y + 1) * picture.height() / 18) != clear)
                return false;
    return true;
}

void EnginePicture::lookLater() {
    if (!nextLook_.isPending()) nextLook_ = clock_.after(lookPause, this, [this] { look(); });
}

void EnginePicture::look() {
    if (documentPainted_)
        confirm();
    else
        askDocument();
}

// One question at a time; a new frame or the clock asks again.
void EnginePicture::askDocument() {
    if (!loaded_ || documentPainted_ || asking_) return;
    asking_ = true;
    QPointer<EnginePicture> self(this);
    const int document = document_;
    view_->page()->runJavaScript(QStringLiteral("performance.getEntriesByType('paint').length > 0"),
                                 QWebEngineScript::ApplicationWorld, [self, document](const QVariant& answer) {
                                     if (!self || self->document_ != document) return;
                                     self->asking_ = false;
                                     if (!self->loaded_ || self->documentPainted_) return;
                                     if (answer.toBool() || self->lookedLongEnough()) {
                                         self->documentPainted_ = true;
                                         // A frame drawn now shows whether the engine's picture covers the view.
                                         if (self->probe_) self->probe_->update();
                                         return;
                                     }
                                     self->lookLater();
                                 });
}

void EnginePicture::setPainted(bool painted) {
    if (painted == painted_) return;
    painted_ = painted;
    QMetaObject::invokeMethod(this, &EnginePicture::paintedChanged, Qt::QueuedConnection);
}
