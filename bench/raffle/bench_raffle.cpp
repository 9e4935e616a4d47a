// Prints how long the raffle's heaviest operations take on a full roster.

#include "BenchFigures.h"
#include "raffle/DrawError.h"
#include "raffle/Raffle.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Median and fastest of `runs` timings, in milliseconds.
void report(const char* what, int runs, const std::function<void()>& operation) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) times.push_back(timeMs(operation));
    std::printf("%-58s median %8.3f ms   fastest %8.3f ms   (%d runs)\n", what, median(times),
                *std::min_element(times.begin(), times.end()), runs);
}

}  // namespace

int main() {
    const int runs = 25;

    TicketRule range;
    range.start = "1";
    range.end = "50000";
    QStringList tickets;
    // The list of the last run stays in tickets and feeds the roster benchmarks below, so this one
    // must come before them.
    report("generate 50000 tickets, range 1..50000", runs, [&] { tickets = range.numbers(); });

    TicketRule skipping;
    skipping.byCount = true;
    skipping.count = "50000";
    skipping.skipped = {4};
    skipping.exceptions = "4 44 444 4444";
    skipping.prefix = "A";
    report("generate 50000 tickets by count, 4 excluded, prefix", runs, [&] { skipping.numbers(); });

    TicketRule oversized;
    oversized.end = "99999999";
    // The refusal is an exception, so throwing and catching it are part of the figure.
    report("refuse the range 1..99999999 (stops at 50001)", runs, [&] {
        try {
            oversized.numbers();
        } catch (const DrawError&) {
        }
    });

    // A new raffle each run, as a second add would meet a roster that already holds these tickets.
    report("add 50000 tickets to an empty roster", runs, [&] {
        Raffle raffle;
        raffle.addTickets(tickets);
    });

    Raffle raffle;
    raffle.addTickets(tickets);
    raffle.batches[raffle.tier] = 12;
    report("plan a round of 12 over a 50000 pool", runs, [&] { raffle.plan(DrawRequest()); });
    // Drawing changes the raffle, so each run draws from a fresh copy and meets the full pool; the
    // copying counts in the time.
    report("draw 12 winners from a 50000 pool (secure source)", runs, [&] {
        Raffle copy = raffle;
        copy.draw(DrawRequest());
    });

    // A night's worth of history: 40 rounds of 12, then one more draw.
    Raffle busy = raffle;
    // Not timed. 40 rounds of 12 take 480 winners out of the pool: 50000 - 480 = 49520.
    for (int round = 0; round < 40; ++round) busy.draw(DrawRequest());
    report("draw 12 of the 49520 left after 40 rounds", runs, [&] {
        Raffle copy = busy;
        copy.draw(DrawRequest());
    });
    // The draws above went to copies, so busy still holds its 40 rounds, 480 winners in all.
    report("CSV of 40 rounds of 12", runs, [&] { busy.csv(); });
    return 0;
}
