#pragma once

#include "controller/Desk.h"
#include "raffle/Raffle.h"

// One field of the selected project's raffle as a control reads and writes
// it: read afresh on every access, written through Desk::updateRaffle, which
// drops the write while any round rolls (the control then shows the stored
// value again on the next refresh).
template <typename T>
class RaffleBinding {
  public:
    RaffleBinding(Desk& desk, T Raffle::*member) : desk_(desk), member_(member) {}

    T value() const {
        const std::optional<Raffle>& raffle = desk_.project().raffle;
        return raffle ? (*raffle).*member_ : Raffle().*member_;
    }
    void set(const T& value) const {
        desk_.updateRaffle([&](Raffle& raffle) { raffle.*member_ = value; });
    }

  private:
    Desk& desk_;
    T Raffle::*member_;
};
