#pragma once

#include "library/Placement.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

// The geometry every guest picture shares: framed to the whole view, then
// scaled about the view's centre by width/100 and height/100 (independently)
// and moved by x/100 of the view's width and y/100 of its height, positive y
// downwards.

// The factor that shrinks the guest picture for the venue's safe margin:
// `inset` percent of the screen on every side, at most 15; 1 when the inset is
// absent, negative or not a number.
double screenScale(std::optional<double> inset);

// `picture` centred in `view` with its aspect kept: covering the view (cropped)
// when `crops`, else fitting whole inside it.
QRectF framed(QSizeF picture, QSizeF view, bool crops);

// `frame` (a picture framed to `view`) after the placement.
QRectF placed(const QRectF& frame, QSizeF view, const Placement& placement);

// The blur radius of the backdrop behind album photos, in points.
double blurRadius(double viewWidth);

// The width at which the operator's monitor renders a video frame: the
// monitor's width in pixels, at most 1280, and never wider than the frame.
int monitorFrameWidth(double viewWidth, double backingScale, int frameWidth);
