/*
 * Judges a photo by its byte structure without decoding a pixel. The file is mapped, or read whole
 * when mapping fails, and only data that opens with the JPEG start marker is walked. The walk
 * jumps over segments by their length and searches byte by byte through scan data, which has none.
 */
#include "media/ImageCompleteness.h"

#include <QFile>

namespace {

constexpr uchar markerByte = 0xFF;
constexpr uchar startOfImage = 0xD8;
constexpr uchar endOfImage = 0xD9;
constexpr uchar startOfScan = 0xDA;

bool standalone(uchar marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;  // restarts, TEM: no length
}

// From inside entropy-coded data, the position of the next marker's 0xFF;
// stuffed zeros and restart markers belong to the data. `size` when none.
qsizetype afterScan(QByteArrayView data, qsizetype at) {
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    for (; at + 1 < data.size(); ++at) {
        if (bytes[at] != markerByte) continue;
        const uchar next = bytes[at + 1];
        // Of two 0xFF in a row the first is fill, so the search moves on and can return the
        // second.
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == markerByte) continue;
        return at;
    }
    return data.size();
}

}  // namespace

bool jpegComplete(QByteArrayView data) {
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    const qsizetype size = data.size();
    if (size < 2 || bytes[0] != markerByte || bytes[1] != startOfImage) return false;
    qsizetype at = 2;
    while (at < size) {
        // Stray bytes between segments are skipped, as decoders do.
        if (bytes[at] != markerByte) {
            ++at;
            continue;
        }
        while (at < size && bytes[at] == markerByte) ++at;  // fill bytes
        if (at >= size) return false;
        const uchar marker = bytes[at++];
        if (marker == endOfImage) return true;
        if (standalone(marker)) continue;
        if (at + 2 > size) return false;
        // Big-endian and counting its own two bytes: 00 10 is 16, two for the length and 14 of
        // payload.
        const qsizetype length = (qsizetype(bytes[at]) << 8) | bytes[at + 1];
        if (length < 2 || at + length > size) return false;
        at += length;
        // A progressive file has several scans, so the walk resumes at the marker that ends this
        // one.
        if (marker == startOfScan) at = afterScan(data, at);
    }
    return false;
}

bool photoDataComplete(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;
    const qint64 size = file.size();
    if (size < 2) return true;
    const uchar* mapped = file.map(0, size);
    if (!mapped) {
        const QByteArray bytes = file.readAll();
        return !bytes.startsWith("\xFF\xD8") || jpegComplete(bytes);
    }
    const QByteArrayView data(reinterpret_cast<const char*>(mapped), size);
    const bool complete = !data.startsWith("\xFF\xD8") || jpegComplete(data);
    // The view points into the mapping, so the verdict is taken before this.
    file.unmap(const_cast<uchar*>(mapped));
    return complete;
}
