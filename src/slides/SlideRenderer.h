#pragma once

#include "slides/FrameSource.h"

#include <QThreadPool>

#include <atomic>
#include <memory>

class QPdfDocument;

// Renders the pages of one opened deck, one request at a time on a worker of
// its own, through the frame cache that all decks share. A page already in
// the cache is answered at once, without queueing behind a render.
class SlideRenderer final : public FrameSource {
  public:
    // Opens the deck's PDF: "无法打开幻灯片。" when it cannot be identified or
    // opened or has no page. A plain deck gets one plan per page.
    static std::shared_ptr<FrameSource> make(const PreparedSlides& slides);
    ~SlideRenderer() override;

    const QList<SlidePlan>& pages() const override;
    QFuture<SlideFrame> frame(int index) override;

    // Pages this renderer drew (cache misses), for figures and tests.
    int renders() const;

    struct Deck;
    explicit SlideRenderer(std::shared_ptr<Deck> deck);

  private:
    std::shared_ptr<Deck> deck_;
    QThreadPool worker_;
};
