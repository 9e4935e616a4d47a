#pragma once

#include "raffle/RoundKind.h"

#include <QStringList>
#include <QUuid>

#include <optional>

// What a draw is asked to do; kept by the show state while a round rolls and
// never stored. The default is a regular round.
struct DrawRequest {
    RoundKind kind = RoundKind::regular;
    std::optional<QUuid> source;  // the earlier round a redraw or extra draw refers to
    QStringList tickets;          // the source round's winners the request names

    bool operator==(const DrawRequest&) const = default;
};
