#pragma once

#include "slides/PreparedSlides.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

// The playback of the live slide deck, shared by the console preview, the
// guest window and the phone. The slide subsystem implements it.
class SlidePlayback : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The rendered picture of the page shown.
    virtual QImage base() const = 0;
    // Index of the page shown, 0 for the first.
    virtual int index() const = 0;
    // Starts loading page `index` and returns true when it exists; otherwise changes nothing.
    virtual bool go(int index) = 0;
    // Stops page loading, warm-up and settle work.
    virtual void cancel() = 0;

    // Called after each completed page change.
    std::function<void()> onPage;

  signals:
    void frameChanged();
};

// The controller's view of the slide subsystem: converting a deck and
// opening its playback. Both run off the GUI thread; a failure carries the
// sentence for the operator ("无法打开幻灯片。" for a PDF that cannot be opened).
class SlideDecks {
  public:
    virtual ~SlideDecks() = default;
    virtual QFuture<PreparedSlides> convert(const QUrl& deck) = 0;
    virtual QFuture<std::shared_ptr<SlidePlayback>> open(const PreparedSlides& slides) = 0;
};
