/*
 * Computes the limits, counts and texts of the prize settings from a raffle alone, changing
 * nothing.
 */
#include "raffle_panel/AwardRules.h"

#include "raffle/Raffle.h"

#include <algorithm>

namespace AwardRules {

// 0 is stored as 1, and anything above maxBatch as maxBatch.
qint64 heldRoundSize(qint64 value) {
    return std::clamp<qint64>(value, 1, Raffle::maxBatch);
}

qsizetype designatedCount(const Raffle& raffle) {
    if (!raffle.reservations) return 0;
    const auto stored = raffle.reservations->find(raffle.awardKey());
    if (stored == raffle.reservations->end() || stored->second.isEmpty()) return 0;
    // Sets make repeats count once. With 003, 007, 007 and 900 designated, 900 not in the roster
    // and 003 booked, the result is 1.
    const QSet<QString> roster(raffle.tickets.begin(), raffle.tickets.end());
    QSet<QString> free(stored->second.begin(), stored->second.end());
    free.intersect(roster);
    free.subtract(raffle.booked());
    return free.size();
}

QString designationSummary(const Raffle& raffle) {
    // arg() applies to the literal alone, so a percent sign in the label is not taken for a
    // placeholder.
    return raffle.label() + QStringLiteral(" · 已指定 %1 个待抽号码").arg(designatedCount(raffle));
}

QString prizeCounts(const Raffle& raffle, const DrawPrize& prize) {
    return QStringLiteral("共 %1 份 · 剩 %2 份 · 每次 %3 份")
        .arg(prize.total)
        .arg(raffle.remaining(prize))
        .arg(std::min(prize.batch, Raffle::maxBatch));
}

}  // namespace AwardRules
