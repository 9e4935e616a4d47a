/*
 * Walks a byte stream frame by frame, collecting header bytes one at a time and skipping payloads
 * by count. State lives between calls, so a header or payload may be split across chunks anywhere.
 */
#include "ClientFrames.h"

namespace {

// The header's length once its first two bytes are known.
int headerLength(quint8 second) {
    const int length = second & 0x7f;
    // A masked frame with length code 126 has a header of 2 + 2 + 4 = 8 bytes.
    return 2 + (length == 126 ? 2 : length == 127 ? 8 : 0) + ((second & 0x80) ? 4 : 0);
}

quint64 payloadLength(const QByteArray& header) {
    const int length = quint8(header[1]) & 0x7f;
    if (length < 126) return quint64(length);
    quint64 value = 0;
    for (int i = 0; i < (length == 126 ? 2 : 8); ++i) value = (value << 8) | quint8(header[2 + i]);
    return value;
}

}  // namespace

ClientFrames::Step ClientFrames::feed(const QByteArray& chunk) {
    Step step;
    if (broken_) {
        step.unmaskedAt = 0;
        return step;
    }
    qsizetype at = 0;
    while (at < chunk.size()) {
        if (payloadLeft_ > 0) {
            const quint64 skip = std::min<quint64>(payloadLeft_, quint64(chunk.size() - at));
            payloadLeft_ -= skip;
            at += qsizetype(skip);
            continue;
        }
        // Negative when the header began in an earlier chunk, which is why the reported offset is
        // raised to 0.
        const qsizetype headerStart = at - header_.size();
        header_.append(chunk[at++]);
        if (header_.size() == 2 && !(quint8(header_[1]) & 0x80)) {
            broken_ = true;
            step.unmaskedAt = std::max<qsizetype>(0, headerStart);
            return step;
        }
        if (header_.size() >= 2 && header_.size() == headerLength(quint8(header_[1]))) {
            payloadLeft_ = payloadLength(header_);
            header_.clear();
            ++step.frames;
        }
    }
    return step;
}
