#pragma once

#include "slides/SlidePlayback.h"

#include <QJsonArray>
#include <QPointF>

// The live deck's operations for the phone, as the remote calls them.
// STAND-IN until the playback's own phone operations land: no buttons are listed, none can be
// pressed and a tap hits nothing.
inline QJsonArray slideButtons(const SlidePlayback&) {
    return {};
}
inline bool pressSlideButton(SlidePlayback&, int) {
    return false;
}
inline bool tapSlide(SlidePlayback&, QPointF) {
    return false;
}
