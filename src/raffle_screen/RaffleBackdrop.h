#pragma once

#include "raffle/Framing.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

// The background photo of the raffle canvas, laid in by its framing.
struct RaffleBackdrop {
    QImage image;
    QSizeF frameSize;
    Framing framing;

    // The size the photo is drawn at: the whole photo (fit) or the canvas
    // covered, times the zoom limited to 1...4.
    static QSizeF drawnSize(QSizeF source, QSizeF canvas, const Framing& framing);

    // The photo layer at `pixels` (frameSize times the device ratio): black,
    // the blurred soft fill for a fitted photo when asked, then the photo.
    // Prepared once per photo, size and framing, never in a paint.
    QImage render(QSize pixels) const;
};
