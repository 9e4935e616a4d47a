#pragma once

#include "raffle/RandomSource.h"

#include <array>

// The operating system's secure random source (getrandom(2)), read in blocks.
class SecureRandom final : public RandomSource {
  public:
    quint64 next() override;

  private:
    std::array<quint64, 32> block_{};
    std::size_t used_ = block_.size();
};

// The process's source for draws on the calling thread.
RandomSource& secureRandom();
