#pragma once

#include <QImage>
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
    // The current base already scaled to `size`; drawn 1:1 when it matches,
    // the base is scaled while painting otherwise.
    QImage fittedBase{};

    void paint(QPainter& painter) const;
};
