/*
 * Finds a step's neighbours by its position in one ordered list, and turns a step's free height
 * into the designer's height.
 */
#include "raffle_panel/RaffleSteps.h"

#include <algorithm>

const QStringList& raffleSteps() {
    static const QStringList steps{RaffleStep::design,   RaffleStep::roster, RaffleStep::mode,
                                   RaffleStep::settings, RaffleStep::stage,  RaffleStep::history};
    return steps;
}

std::optional<QString> previousStep(const QString& tab) {
    const qsizetype at = raffleSteps().indexOf(tab);
    // indexOf() gives 0 for the first step and -1 for an unknown text; neither has a predecessor.
    if (at < 1) return std::nullopt;
    return raffleSteps().at(at - 1);
}

std::optional<QString> nextStep(const QString& tab) {
    const qsizetype at = raffleSteps().indexOf(tab);
    if (at < 0 || at + 1 >= raffleSteps().size()) return std::nullopt;
    return raffleSteps().at(at + 1);
}

int designHeight(int available) {
    // 400 gives 241; 200 would give 41 and is raised to 112; 500 would give 341 and is cut to 270.
    return std::clamp(available - 159, 112, 270);
}
