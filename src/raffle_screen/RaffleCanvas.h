#pragma once

#include "controller/RaffleShow.h"
#include "raffle/RaffleTextPart.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

class QPainter;

// Paints one show at one moment onto a canvas of any size: the base gradient,
// the photo, the scrim or wash, and the five text layers. Each part is kept
// as a prepared image (the backdrop per photo, size and framing; each layer
// per content) and blended at its opacity, so a roll's tick rebuilds the
// numbers alone and a paint mostly copies pictures.
class RaffleCanvas {
  public:
    struct Options {
        std::optional<RaffleTextPart> selected;  // outlined in the accent colour
        bool editable = false;                   // layers carry outlines and can be dragged
        double interval = 0.23;                  // the roll's interval
    };

    void paint(QPainter& painter, const RaffleShow& show, QSizeF canvas, double moment, const Options& options);

    // Where a layer's content lay in the last paint (canvas points); empty for
    // a layer not drawn. Outlines surround it and drags grab it.
    QRectF extent(RaffleTextPart part) const { return layers_[index(part)].placed; }
    // The area a layer may cover, outline included.
    QRectF area(RaffleTextPart part) const { return layers_[index(part)].frame.adjusted(-3, -3, 3, 3); }

    // The picture of a show at a moment, as a screen of that size shows it.
    static QImage render(const RaffleShow& show, QSize size, double moment, const Options& options);

  private:
    struct Layer {
        QString key;     // what the picture shows; a new key rebuilds it
        QImage picture;  // the layer's frame, premultiplied, at the device ratio
        QRectF frame;    // on the canvas
        QRectF extent;   // in the frame
        QRectF placed;   // the extent on the canvas
    };
    static int index(RaffleTextPart part) { return int(part); }

    void paintBackground(QPainter& painter, const RaffleShow& show, QSizeF canvas, qreal ratio);
    void paintLayer(QPainter& painter, const RaffleShow& show, RaffleTextPart part, QSizeF canvas, double moment,
                    const Options& options, qreal ratio);

    QString backgroundKey_;
    QImage background_;
    std::array<Layer, 5> layers_{};
};
