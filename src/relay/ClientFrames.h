#pragma once

#include <QByteArray>

// Reads the headers of a client's websocket frames as its bytes arrive, keeping nothing but the
// header in progress: every frame a client sends must be masked (RFC 6455, 5.1), and any frame,
// control frames included, is a sign of life.
class ClientFrames {
  public:
    struct Step {
        int frames = 0;             // frames whose header completed in this chunk
        qsizetype unmaskedAt = -1;  // offset in the chunk of an unmasked frame's header, or -1
    };
    // Once an unmasked frame was seen the stream is void: further chunks report it at 0.
    Step feed(const QByteArray& chunk);

  private:
    QByteArray header_;
    quint64 payloadLeft_ = 0;
    bool broken_ = false;
};
