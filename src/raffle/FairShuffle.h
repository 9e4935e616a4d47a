#pragma once

#include "raffle/RandomSource.h"

#include <QStringList>

// A uniform number in 0 ..< bound (bound > 0) by rejection sampling: words are
// masked to the smallest power of two covering the bound and drawn again when
// they fall outside, so no value is favoured.
quint64 uniformBelow(RandomSource& random, quint64 bound);

// Fisher–Yates: places the first `count` items of `items` as a uniformly
// random ordered selection of all of them (count >= size - 1 shuffles all).
void shuffleFront(QStringList& items, qsizetype count, RandomSource& random);
