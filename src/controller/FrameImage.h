#pragma once

#include <QImage>
#include <QVideoFrame>

// A decoded video picture as an RGB image, converted with the frame's own
// colour matrix and range. Qt's own CPU conversion applies the BT.601 matrix
// to every frame, so HD video (BT.709) comes out with shifted colours; its GL
// conversion is worse still on software OpenGL. Planar and semi-planar 4:2:0
// frames are converted here; other formats are left to Qt.
QImage frameImage(const QVideoFrame& frame);
