#pragma once

#include "raffle/RandomSource.h"

#include <QList>

// Hands out the given words in order, then zeros; tests read `exhausted` to
// tell that the draw asked for more than was scripted.
class ScriptedRandom final : public RandomSource {
  public:
    explicit ScriptedRandom(QList<quint64> words) : words_(std::move(words)) {}

    quint64 next() override {
        if (next_ == words_.size()) {
            exhausted = true;
            return 0;
        }
        return words_.at(next_++);
    }

    qsizetype used() const { return next_; }
    bool exhausted = false;

  private:
    QList<quint64> words_;
    qsizetype next_ = 0;
};
