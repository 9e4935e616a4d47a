#pragma once

#include <QImage>
#include <QString>

// The QR code of a text: error correction M, every module 7 × 7 pixels, no quiet zone (the view
// draws the white margin). A null image when the encoder fails.
QImage pairingImage(const QString& text);
