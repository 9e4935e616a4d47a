#include "web/WebSurface.h"

#include "web/EnginePicture.h"
#include "web/WebPagePool.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <vector>

namespace {

// Every surface alive, so a kept page can go to the surface that asked last.
std::vector<WebSurface*>& surfaces() {
    static std::vector<WebSurface*> all;
    return all;
}
quint64 asks = 0;

}  // namespace

WebSurface::WebSurface(QWidget* parent) : QGraphicsView(parent) {
    surfaces().push_back(this);
    setScene(&scene_);
    scene_.setBackgroundBrush(Qt::black);
    setBackgroundBrush(Qt::black);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // A <select> list opens in a proxy of its own, which the scene places
    // unscaled at the top level: hang it under the page's.
    connect(&scene_, &QGraphicsScene::changed, this, &WebSurface::adoptPopups);
}

WebSurface::~WebSurface() {
    std::erase(surfaces(), this);
    release();
}

QWebEngineView* WebSurface::page() const {
    return proxy_ ? qobject_cast<QWebEngineView*>(proxy_->widget()) : nullptr;
}

void WebSurface::showPage(QWebEngineView* page, QSizeF viewport) {
    if (page && page == this->page()) {
        if (viewport != viewport_) {
            if (page->size() != viewport.toSize()) coverUntilPainted(page, viewport);
            viewport_ = viewport;
            place();
        }
        return;
    }
    release();
    viewport_ = viewport;
    wanted_ = page;
    askedAt_ = ++asks;
    if (!page) return;
    // A page that a keeper borrowed comes here when the keeper lets it go.
    if (WebSurface* keeper = shownOn(page); keeper && keeper->keepsPage_) return;
    take(page);
}

void WebSurface::take(QWebEngineView* page) {
    // Taken from wherever it is shown: the other surface's proxy lets go of it.
    if (QGraphicsProxyWidget* other = page->graphicsProxyWidget()) {
        other->setWidget(nullptr);
        delete other;
        page->setAttribute(Qt::WA_DontShowOnScreen);
    }
    if (page->size() != viewport_.toSize()) coverUntilPainted(page, viewport_);
    page->setParent(nullptr);
    page->resize(viewport_.toSize());
    proxy_ = scene_.addWidget(page);
    page->show();
    place();
    focusPage();
}

void WebSurface::setInteractive(bool interactive) {
    interactive_ = interactive;
    QGraphicsView::setInteractive(interactive);
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
}

// A proxy deletes its widget with it; the pool's page is handed back first.
void WebSurface::release() {
    uncover();
    if (!proxy_) return;
    QWidget* page = proxy_->widget();
    for (QGraphicsItem* item : proxy_->childItems())
        if (auto* popup = qgraphicsitem_cast<QGraphicsProxyWidget*>(item)) {
            popup->setWidget(nullptr);
            delete popup;
        }
    proxy_->setWidget(nullptr);
    delete proxy_;
    auto* view = qobject_cast<QWebEngineView*>(page);
    if (!view) return;
    if (WebSurface* next = keepsPage_ ? lastAskingFor(view) : nullptr)
        next->take(view);
    else
        WebPagePool::offstage(view);
}

WebSurface* WebSurface::shownOn(QWebEngineView* page) {
    const auto shown = std::find_if(surfaces().begin(), surfaces().end(),
                                    [page](const WebSurface* surface) { return surface->page() == page; });
    return shown == surfaces().end() ? nullptr : *shown;
}

WebSurface* WebSurface::lastAskingFor(QWebEngineView* page) const {
    WebSurface* last = nullptr;
    for (WebSurface* surface : surfaces())
        if (surface != this && surface->wanted_ == page && !surface->page() &&
            (!last || surface->askedAt_ > last->askedAt_))
            last = surface;
    return last;
}

void WebSurface::coverUntilPainted(QWebEngineView* page, QSizeF viewport) {
    uncover();
    // Only the pool's views are watched; nothing would lift a cover over another.
    EnginePicture* picture = EnginePicture::of(page);
    if (!picture) return;
    const QPixmap last = picture->painted() ? page->grab() : QPixmap();
    if (last.isNull()) {
        cover_ = scene_.addRect(QRectF(QPointF(0, 0), viewport), Qt::NoPen, Qt::black);
    } else {
        auto* still = scene_.addPixmap(last);
        still->setTransformationMode(Qt::SmoothTransformation);
        still->setTransform(
            QTransform::fromScale(viewport.width() / last.width(), viewport.height() / last.height()));
        cover_ = still;
    }
    cover_->setZValue(1);
    cover_->setAcceptedMouseButtons(Qt::NoButton);
    coverWatch_ = connect(picture, &EnginePicture::paintedChanged, this, [this, picture] {
        if (picture->painted()) uncover();
    });
}

void WebSurface::uncover() {
    disconnect(coverWatch_);
    delete std::exchange(cover_, nullptr);
}

void WebSurface::place() {
    const QSizeF room = size();
    if (room.width() <= 0 || room.height() <= 0 || viewport_.width() <= 0 || viewport_.height() <= 0) return;
    setSceneRect(QRectF(QPointF(0, 0), viewport_));
    setTransform(QTransform::fromScale(room.width() / viewport_.width(), room.height() / viewport_.height()));
    if (proxy_) proxy_->setGeometry(QRectF(QPointF(0, 0), viewport_));
}

void WebSurface::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    place();
}

void WebSurface::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    focusPage();
}

// Later, once the window is settled: only an interactive surface in the
// active window without a dialog over it takes the keyboard.
void WebSurface::focusPage() {
    QTimer::singleShot(0, this, [this] {
        QWebEngineView* shown = page();
        if (!interactive_ || !shown || !window()->isActiveWindow() || QApplication::activeModalWidget()) return;
        setFocus(Qt::OtherFocusReason);
        proxy_->setFocus(Qt::OtherFocusReason);
        shown->setFocus(Qt::OtherFocusReason);
    });
}

void WebSurface::adoptPopups() {
    if (!proxy_) return;
    for (QGraphicsItem* item : scene_.items()) {
        auto* popup = qgraphicsitem_cast<QGraphicsProxyWidget*>(item);
        if (popup && popup != proxy_ && !popup->parentItem()) popup->setParentItem(proxy_);
    }
}
