#pragma once

#include <QByteArray>

#include <optional>

// Questions put to the PulseAudio server itself, because Qt 6.4 reads the
// default sink once at start and never follows a change, and hangs for good
// when it opens a stream on a sink that has gone. Each answer is none when no
// server answers, and costs the caller one round trip to the server.
std::optional<QByteArray> pulseDefaultSink();
std::optional<bool> pulseHasSink(const QByteArray& name);
