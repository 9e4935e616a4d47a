/*
 * Runs each deck preparation on a private pool with its own copies of the tools and the builder,
 * which share one stop flag.
 */
#include "slides/SlideConversions.h"

#include <QtConcurrent>

SlideConversions::SlideConversions(SlideTools tools, DeckBuilder builder)
    : tools_(std::move(tools)), builder_(std::move(builder)) {
    tools_.stop = stop_;
    pool_.setMaxThreadCount(4);
}

SlideConversions::~SlideConversions() {
    // Set before waiting, so that running work can see it while the destructor waits.
    stop_->store(true);
    pool_.waitForDone();
}

QFuture<PreparedSlides> SlideConversions::prepare(const QUrl& deck) {
    return QtConcurrent::run(
        &pool_, [deck, tools = tools_, builder = builder_] { return InteractiveDeck::prepare(deck, tools, builder); });
}
