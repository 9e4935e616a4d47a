#pragma once

#include <QByteArray>

#include <optional>

// A question put to the PulseAudio server itself, because Qt 6.4 hangs for
// good when it opens a stream on a sink that has gone. The answer is none when
// no server answers, and costs the caller one round trip to the server.
std::optional<bool> pulseHasSink(const QByteArray& name);
