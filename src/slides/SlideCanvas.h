#pragma once

#include "slides/SlideFrame.h"

#include <QSizeF>

class QPainter;
class SlidePlayback;

// The one drawing of a slide, for the guest picture, the console's monitor and
// the phone's picture alike: the page of `playback` at `size` (device pixels
// from the painter's origin) with every layer posed for the instant `now`,
// the captions, and, when `interactive` and the playback's guides are on,
// outlines of the clickable regions. It does not clip.
//
// Poses are functions of time, so the same instant draws the same picture.
struct SlideCanvas {
    const SlidePlayback& playback;
    QSizeF size;
    double now = 0;
    bool interactive = false;
    // The current frame made ready for this canvas (its base at `size`, its
    // pictures in the painter's own format), drawn in place of the playback's
    // own; that one's base is scaled while painting.
    const SlideFrame* prepared = nullptr;

    void paint(QPainter& painter) const;

    // `frame` made ready to be drawn at `size`: the base scaled to it, every
    // picture in the painter's own format. Slow: run it off the GUI thread.
    static SlideFrame prepare(const SlideFrame& frame, QSize size);
};
