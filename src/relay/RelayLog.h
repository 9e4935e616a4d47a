#pragma once

#include <QString>

// One line per event on stderr, for the journal. Lines name a room by its first six digits at most and
// never carry a secret, a ticket, a tag, a key or a frame.
namespace RelayLog {

void line(const QString& text);

// The short form of a room id that the log may show.
inline QString room(const QString& id) {
    return id.left(6);
}

}  // namespace RelayLog
