#pragma once

// Test material made at run time: movies through ffmpeg, photos through Qt,
// with the few bytes Qt cannot write (an EXIF orientation) added by hand.

#include "ToolRun.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

namespace media_files {

// Runs ffmpeg quietly with `arguments` after the common options; true on success.
inline bool ffmpeg(const QStringList& arguments) {
    return runTool("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments, 120000).succeeded;
}

// A copy of the movie at `source` whose video packets from `seconds` on are
// garbled byte for byte (ffmpeg's bitstream noise filter), the sound kept whole.
// The picture is encoded again with a key frame every 5 frames first, so that
// a frame asked for 5 frames or more after `seconds` finds its key frame garbled too.
inline bool damagedCopy(const QString& source, const QString& target, double seconds = 0) {
    const QString keyed = target + ".keyed.mp4";
    const bool made =
        ffmpeg({"-i", source, "-c:v", "libx264", "-g", "5", "-pix_fmt", "yuv420p", "-c:a", "copy", keyed}) &&
        ffmpeg({"-i", keyed, "-c", "copy", "-bsf:v",
                QStringLiteral("noise=amount='if(gte(pts*tb,%1),1,0)'").arg(seconds), target});
    QFile::remove(keyed);
    return made;
}

// Converts to and tags BT.709 in limited range, as cameras and editors deliver HD.
inline QStringList bt709(const QString& filters = QString()) {
    return {"-vf",
            QStringLiteral("scale=out_color_matrix=bt709:out_range=tv") + (filters.isEmpty() ? "" : "," + filters),
            "-colorspace",
            "bt709",
            "-color_primaries",
            "bt709",
            "-color_trc",
            "bt709",
            "-color_range",
            "tv"};
}

// A 64 by 32 movie whose frames are luma levels of 16 plus 3 times the frame number
// (25 frames a second, a key frame every 50), with or without a sine tone.
inline bool countingMovie(const QString& path, double seconds, bool sound) {
    QStringList arguments{"-f", "lavfi", "-i",
                          QStringLiteral("nullsrc=s=64x32:r=25:d=%1,geq=lum='16+N*3':cb=128:cr=128").arg(seconds)};
    if (sound)
        arguments << "-f"
                  << "lavfi"
                  << "-i" << QStringLiteral("sine=duration=%1").arg(seconds);
    arguments << "-c:v"
              << "libx264"
              << "-g"
              << "50"
              << "-pix_fmt"
              << "yuv420p";
    if (sound)
        arguments << "-c:a"
                  << "aac"
                  << "-shortest";
    return ffmpeg(arguments << path);
}

// A movie of `width` by `height` with a red left half and a blue right half.
inline bool halvesMovie(const QString& path, int width, int height, double seconds = 1) {
    const QString filter = QStringLiteral("color=red:s=%1x%2:d=%3[a];color=blue:s=%1x%2:d=%3[b];[a][b]hstack")
                               .arg(width / 2)
                               .arg(height)
                               .arg(seconds);
    return ffmpeg({"-f", "lavfi", "-i", filter, "-c:v", "libx264", "-pix_fmt", "yuv420p", path});
}

// The same movie with a rotation in its display matrix (the container's own
// orientation, as phones write it).
inline bool rotatedCopy(const QString& source, const QString& target, int degrees) {
    return ffmpeg({"-i", source, "-c", "copy", "-metadata:s:v:0", QStringLiteral("rotate=%1").arg(degrees), target});
}

// A JPEG of `image` carrying the EXIF orientation `orientation` (1 to 8).
inline bool jpegWithOrientation(const QString& path, const QImage& image, quint16 orientation) {
    if (!image.save(path, "JPEG", 95)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray jpeg = file.readAll();
    file.close();
    // APP1 "Exif" with a little-endian TIFF header and one IFD entry: Orientation (0x0112), SHORT, 1 value.
    QByteArray tiff = QByteArray::fromHex(
        "49492a0008000000"
        "0100"
        "120103000100000000000000"
        "00000000");
    tiff[8 + 2 + 8] = char(orientation & 0xff);
    tiff[8 + 2 + 9] = char(orientation >> 8);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment = QByteArray::fromHex("ffe1");
    const int length = payload.size() + 2;
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    jpeg.insert(2, segment);  // right after the start-of-image marker
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(jpeg) == jpeg.size();
}

// `width` by `height`, red on the left half and blue on the right.
inline QImage halvesImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// True when `color` is near pure red (or pure blue), as lossy codecs leave it.
inline bool isRed(QRgb color) {
    return qRed(color) > 200 && qGreen(color) < 60 && qBlue(color) < 60;
}
inline bool isBlue(QRgb color) {
    return qBlue(color) > 200 && qGreen(color) < 60 && qRed(color) < 60;
}

}  // namespace media_files
