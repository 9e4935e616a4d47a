#pragma once

#include <QBackingStore>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QWidget>

#include <functional>

// Watches every paint inside a window and reads back, right after it, the
// pixel at `point` (window coordinates) from the window's backing store: what
// the screen shows once that paint is flushed. Only paints of widgets without
// visible children that cover `point` count, since a parent's paint is always
// followed by its children's before the flush.
class PaintSpy final : public QObject {
  public:
    PaintSpy(QWidget* window, QPoint point, std::function<void(QColor)> seen)
        : window_(window), point_(point), seen_(std::move(seen)) {
        watch(window);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) watch(child);
            return false;
        }
        if (event->type() != QEvent::Paint) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const QPoint local = widget->mapFrom(window_, point_);
        if (!static_cast<QPaintEvent*>(event)->region().contains(local) || hasVisibleChildAt(widget, local))
            return false;
        widget->removeEventFilter(this);
        QCoreApplication::sendEvent(widget, event);
        widget->installEventFilter(this);
        const auto* image = dynamic_cast<const QImage*>(window_->backingStore()->paintDevice());
        if (image) seen_(image->pixelColor(point_ * image->devicePixelRatio()));
        return true;
    }

  private:
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QObject* child : widget->children())
            if (auto* w = qobject_cast<QWidget*>(child)) watch(w);
    }
    static bool hasVisibleChildAt(QWidget* widget, QPoint local) {
        for (QObject* child : widget->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible() && w->geometry().contains(local))
                return true;
        return false;
    }

    QWidget* window_;
    QPoint point_;
    std::function<void(QColor)> seen_;
};
