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

// Where a view shows a slide: the space it offers and the clip's placement.
struct SlideViewport {
    QSizeF space;
    Placement placement;

    // The canvas, in whole pixels, that a page with this base is drawn at.
    QSize canvasSize(QSize base) const { return placedSlide(base, space, placement).size().toSize(); }
    bool operator==(const SlideViewport&) const = default;
};
