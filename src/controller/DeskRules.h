#pragma once

#include "library/Clip.h"
#include "library/Cue.h"

#include <QList>
#include <QRectF>
#include <QUuid>
#include <QVariant>

#include <optional>

// The controller's rules that need no whole state, each tested alone.

// The live clip as the show plays it: the cue's end mode and name override
// the clip's, and an item taken as home holds whatever its end mode.
Clip liveView(Clip clip, const std::optional<Cue>& cue, bool resetHome);

// Width over height of the guest picture: the guest screen's when there is
// one (height below 1 counts as 1), else the project's ratio (16/9 when none)
// clamped to 0.4 ... 6.
double outputAspect(const std::optional<QRectF>& screenFrame, std::optional<double> ratio);

// The end modes that end a still by its dwell timer.
bool endsByTimer(EndMode end);

// Where a video starts: its clip's start, kept within 0 ... length − 0.1.
// A negative or not-a-number operand counts as 0.
double cuePoint(double length, double start);

// Index of the album photo after the one with `current`'s id, the first
// after the last; none for fewer than two photos or when it is not there.
std::optional<qsizetype> nextAlbumIndex(const QList<Clip>& album, const QUuid& current);

// Safe mode as stored: the stored boolean, else true (absent or another type).
bool storedSafeMode(const QVariant& stored);
