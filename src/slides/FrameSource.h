#pragma once

#include "slides/PreparedSlides.h"
#include "slides/SlideFrame.h"

#include <QFuture>
#include <QList>

#include <functional>
#include <memory>

// Where a playback gets its frames: the deck's renderer, or a twin in tests.
class FrameSource {
  public:
    virtual ~FrameSource() = default;
    // One plan per slide, never empty.
    virtual const QList<SlidePlan>& pages() const = 0;
    // The frame of a 0-based page. Fails with the sentence for the operator;
    // cancelling the future drops a request that has not started rendering.
    virtual QFuture<SlideFrame> frame(int index) = 0;
};

// Opens the frame source of a deck; blocks and throws ShowError, so it runs
// off the GUI thread.
using FrameSourceMaker = std::function<std::shared_ptr<FrameSource>(const PreparedSlides&)>;
