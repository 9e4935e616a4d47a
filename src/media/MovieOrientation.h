#pragma once

#include <QSize>
#include <QTransform>

// Clockwise degrees in [0, 360).
double normalizedRotation(double clockwiseDegrees);

// The size of a frame of `stored` size once turned by `clockwiseDegrees`
// (width and height swap for a quarter turn either way).
QSize orientedSize(QSize stored, double clockwiseDegrees);

// `size` shrunk to fit within `bounds` with its aspect kept; never enlarged.
QSize fitWithin(QSize size, QSize bounds);

// The transform that shows a frame of `stored` size upright: the turn, moved
// back so the turned frame starts at the origin (a quarter turn clockwise of
// a 1920 by 1080 frame maps (x, y) to (1080 - y, x)).
QTransform orientationTransform(double clockwiseDegrees, QSize stored);
