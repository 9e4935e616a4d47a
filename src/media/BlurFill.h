#pragma once

#include <QImage>
#include <QSizeF>

// The backdrop behind an album photo that does not fill the screen: the photo
// scaled to cover `view` (cropped to it), blurred by `radius` points and
// darkened by 0.18. The blur runs on a downscaled copy (a few pixels of box
// blur, three passes, come close to a Gaussian), so the result is small; it
// is meant to be stretched over the view, 1.12 times enlarged so that its
// soft edges fall outside.
QImage blurFill(const QImage& image, QSizeF view, double radius);
