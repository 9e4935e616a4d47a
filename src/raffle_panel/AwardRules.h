#pragma once

#include <QString>

struct DrawPrize;
struct Raffle;

// The prize settings' rules that need no view.
namespace AwardRules {

// The per-round value a write stores: within 1...Raffle::maxBatch.
qint64 heldRoundSize(qint64 value);

// The designated tickets of the current award that may still win: distinct,
// in the roster and not booked by a live round.
qsizetype designatedCount(const Raffle& raffle);

// The designation row: the current award's label and its designated count.
QString designationSummary(const Raffle& raffle);

// A prize card's second line: total, units left, units per round (at most maxBatch).
QString prizeCounts(const Raffle& raffle, const DrawPrize& prize);

}  // namespace AwardRules
