#pragma once

#include "controller/RaffleShow.h"
#include "raffle/RaffleTextPart.h"
#include "raffle/RaffleTextStyle.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The standard band of a text layer on the raffle canvas, as fractions of
// the canvas height, and where a layer's style moves it from there.
struct RaffleLayerPlacement {
    double centerY = 0.5;  // 0 top edge, 1 bottom edge
    double height = 0.1;

    // The band of a layer in a phase; the reminders band grows with the list.
    static RaffleLayerPlacement of(RaffleTextPart part, RaffleShow::Phase phase, qsizetype pendingCount);
    // The side margin the layer's frame leaves, as a fraction of the width.
    static double margin(RaffleTextPart part);

    // The layer's centre in canvas fractions for a style.
    QPointF center(const RaffleTextStyle& style) const;
    // The style after dragging a layer that had `start` by `translation`
    // points on a canvas of `canvas` points, with its limits and snaps.
    RaffleTextStyle moving(const RaffleTextStyle& start, QPointF translation, QSizeF canvas) const;
    // The layer's frame on the canvas: symmetric about its centre, so a
    // layer moved sideways gets narrower.
    QRectF frame(const RaffleTextStyle& style, double margin, QSizeF canvas) const;
};
