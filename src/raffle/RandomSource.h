#pragma once

#include <QtGlobal>

// Uniform 64-bit words for the draw. The real source is SecureRandom; tests
// script their own.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual quint64 next() = 0;
};
