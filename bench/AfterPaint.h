#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <functional>

// Calls `painted` right after every paint of the watched widget, so a benchmark
// can stop its clock when the new picture has been drawn.
class AfterPaint final : public QObject {
  public:
    AfterPaint(QWidget* widget, std::function<void()> painted) : widget_(widget), painted_(std::move(painted)) {
        widget->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != widget_ || event->type() != QEvent::Paint) return false;
        widget_->removeEventFilter(this);
        QCoreApplication::sendEvent(widget_, event);
        widget_->installEventFilter(this);
        painted_();
        return true;
    }

  private:
    QWidget* widget_;
    std::function<void()> painted_;
};
