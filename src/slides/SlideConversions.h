#pragma once

#include "slides/InteractiveDeck.h"

#include <QFuture>
#include <QThreadPool>

#include <atomic>
#include <memory>

// Runs deck preparations off the GUI thread, at most four at once on a pool
// of their own (a conversion blocks its thread for seconds; Qt's global pool
// serves the covers and the photos). Ending the run stops the converters
// still running and waits for their threads.
class SlideConversions {
  public:
    explicit SlideConversions(SlideTools tools, DeckBuilder builder = InteractiveDeck::build);
    ~SlideConversions();
    SlideConversions(const SlideConversions&) = delete;
    SlideConversions& operator=(const SlideConversions&) = delete;

    QFuture<PreparedSlides> prepare(const QUrl& deck);

  private:
    std::shared_ptr<std::atomic_bool> stop_ = std::make_shared<std::atomic_bool>(false);
    SlideTools tools_;
    DeckBuilder builder_;
    QThreadPool pool_;
};
