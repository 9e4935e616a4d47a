#pragma once

#include "library/Cue.h"
#include "library/Project.h"
#include "library/Target.h"

#include <QString>
#include <QUuid>

#include <optional>

// Moving on from the live item: the running order's rules that need no whole
// controller, each tested alone.

// Where the live item stands: the cue it was cut under, its clip and
// whether an album loop runs.
struct LivePosition {
    std::optional<Cue> activeCue{};
    std::optional<QUuid> liveID{};
    bool albumRunning = false;
};

// The item `offset` places from the live one in the live project: in the
// running order while a cue is live (a cue without material gives the
// placeholder), else among the album photos of a running loop (which always
// wraps) or all clips. Past either end it wraps only when the project does.
// Offsets beyond one whole length are not supported.
std::optional<Target> nextTarget(const Project& live, const LivePosition& position, int offset);

// A target may be cut when it is no placeholder and it needs no file (a
// raffle cue, a web address) or its file is readable.
bool isReady(const Target& target);

// The project's home clip may stand in for an item that is not ready: the
// fallback allows it, the home clip is not the live clip and is readable.
bool homeStandsIn(const Project& live, const std::optional<QUuid>& liveID);

// What a move to the next item does.
enum class AdvanceStep {
    nothing,  // by hand past the end, or not ready with no stand-in
    black,    // automatic past the end: the guest screen is cleared
    take,     // cut the next item
    standby,  // automatic to a web page or a raffle cue: it waits for the operator
    home,     // not ready: the home clip plays instead
    hold,     // automatic, not ready: the live item holds its last picture
};
AdvanceStep advanceStep(const std::optional<Target>& next, bool automatic, bool homeMayStandIn);

// The sentence for an item that was not ready and was not skipped.
QString notReadySentence(const Target& target);
