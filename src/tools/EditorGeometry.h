#pragma once

#include "library/PhotoFit.h"
#include "library/Placement.h"

#include <QPointF>
#include <QSizeF>

// The clip editor's picture arithmetic, apart from its widgets.

// The placement a drag of `translation` across a preview `box` leaves, from
// `base`: the whole box is one screen, so the picture follows the pointer.
// Only x and y move, each held within -100...100.
Placement dragged(const Placement& base, QPointF translation, QSizeF box);

// The share of a picture of `size` that `fit` cuts away on a screen of
// `aspect` (width over height): 0 when the framing fits the picture whole.
double baseCrop(PhotoFit fit, QSizeF size, double aspect);

// The largest start point a video of `length` seconds offers: at least 1.
double startLimit(double length);
