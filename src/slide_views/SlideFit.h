#pragma once

#include "library/Placement.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

// The slide picture's geometry: the base fitted whole into the space offered
// (a base of height 0 counts as height 1), centred, then scaled and moved by
// the clip's placement like every guest picture.
QSizeF fittedSlide(QSize base, QSizeF space);
QRectF placedSlide(QSize base, QSizeF space, const Placement& placement);

// The point of the slide, in fractions, under `tap` on a slide drawn at
// `canvas`; none outside it or when the canvas is empty.
std::optional<QPointF> slidePoint(QPointF tap, const QRectF& canvas);
