/*
 * Picks items with masked random words and swaps each pick to the front.
 */
#include "raffle/FairShuffle.h"

#include <algorithm>
#include <bit>

quint64 uniformBelow(RandomSource& random, quint64 bound) {
    Q_ASSERT(bound > 0);
    // std::bit_ceil cannot return more than 2^63 here, hence the full mask. Bound 5 gives mask 7,
    // so 5, 6 and 7 are drawn again.
    const quint64 mask = bound > (quint64(1) << 63) ? ~quint64(0) : std::bit_ceil(bound) - 1;
    for (;;) {
        const quint64 value = random.next() & mask;
        if (value < bound) return value;
    }
}

void shuffleFront(QStringList& items, qsizetype count, RandomSource& random) {
    const qsizetype size = items.size();
    // The last item needs no swap; an empty list gives -1 and skips the loop.
    count = std::min(count, size - 1);
    for (qsizetype index = 0; index < count; ++index) {
        const qsizetype pick = index + qsizetype(uniformBelow(random, quint64(size - index)));
        items.swapItemsAt(index, pick);
    }
}
