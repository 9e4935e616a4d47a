#pragma once

#include "slides/PreparedSlides.h"
#include "slides/SlideConversions.h"
#include "slides/SlidePlayback.h"

#include <QFuture>
#include <QUrl>

#include <memory>

// The controller's view of the slide subsystem: converting a deck and
// opening its playback. Both run off the GUI thread; a failure carries the
// sentence for the operator ("无法打开幻灯片。" for a PDF that cannot be opened).
// Conversion is the seam; a playback is always the real one, over the frames
// `makeFrames` opens (the deck's renderer, or a twin in tests).
class SlideDecks {
  public:
    explicit SlideDecks(Clock& clock, FrameSourceMaker makeFrames = SlideRenderer::make)
        : clock_(clock), makeFrames_(std::move(makeFrames)) {}
    virtual ~SlideDecks() = default;

    virtual QFuture<PreparedSlides> convert(const QUrl& deck) = 0;
    // Comes back with page 0 rendered and copied for `viewports`, so the take
    // commits with a picture the guest screen paints as it is.
    QFuture<std::shared_ptr<SlidePlayback>> open(const PreparedSlides& slides, QList<SlideViewport> viewports = {}) {
        return SlidePlayback::open(slides, clock_, makeFrames_, std::move(viewports));
    }

  private:
    Clock& clock_;
    FrameSourceMaker makeFrames_;
};

// Decks converted by LibreOffice or the picture-only fast path, played from
// their PDFs.
class ConvertingSlideDecks final : public SlideDecks {
  public:
    ConvertingSlideDecks(Clock& clock, SlideTools tools) : SlideDecks(clock), conversions_(std::move(tools)) {}
    QFuture<PreparedSlides> convert(const QUrl& deck) override { return conversions_.prepare(deck); }

  private:
    SlideConversions conversions_;
};
