/*
 * Turns 4:2:0 video frames into RGB by table lookup. The frame's colour space, range and height
 * pick one of six tables; each pixel then adds up its luma and chroma entries, shifts the sum down
 * and clamps it. One chroma sample serves a block of two by two pixels, and the planar and
 * semi-planar layouts differ only in where that sample is read.
 */
#include "controller/FrameImage.h"

#include <QVideoFrameFormat>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Fixed-point tables, 16 fraction bits: the luma term and the four chroma
// terms of the conversion, per 8-bit code value.
struct Tables {
    std::array<int, 256> y{}, rV{}, gU{}, gV{}, bU{};
};

Tables makeTables(double kr, double kb, bool fullRange) {
    const double kg = 1 - kr - kb;
    // Video range keeps luma in 16 to 235, so code 235 gives (235 - 16) * 255 / 219 = 255; chroma
    // spans 224 steps around 128.
    const double yScale = fullRange ? 1.0 : 255.0 / 219.0;
    const double cScale = fullRange ? 1.0 : 255.0 / 224.0;
    const double yOffset = fullRange ? 0 : 16;
    constexpr double one = 1 << 16;
    Tables t;
    for (int code = 0; code < 256; ++code) {
        const double luma = (code - yOffset) * yScale;
        const double chroma = (code - 128) * cScale;
        // The added half (1 << 15) makes the later shift by 16 round to nearest instead of down.
        // It sits in luma because each channel adds luma exactly once.
        t.y[size_t(code)] = int(std::lround(luma * one)) + (1 << 15);  // rounding folded into luma
        t.rV[size_t(code)] = int(std::lround(2 * (1 - kr) * chroma * one));
        t.gU[size_t(code)] = int(std::lround(-2 * kb * (1 - kb) / kg * chroma * one));
        t.gV[size_t(code)] = int(std::lround(-2 * kr * (1 - kr) / kg * chroma * one));
        t.bU[size_t(code)] = int(std::lround(2 * (1 - kb) * chroma * one));
    }
    return t;
}

// The tables are built on the first call and shared by all later ones. A range not marked as full
// counts as video range.
const Tables& tablesFor(const QVideoFrameFormat& format) {
    static const Tables bt601Video = makeTables(0.299, 0.114, false), bt601Full = makeTables(0.299, 0.114, true),
                        bt709Video = makeTables(0.2126, 0.0722, false), bt709Full = makeTables(0.2126, 0.0722, true),
                        bt2020Video = makeTables(0.2627, 0.0593, false), bt2020Full = makeTables(0.2627, 0.0593, true);
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    switch (format.colorSpace()) {
        case QVideoFrameFormat::ColorSpace_BT601:
            return full ? bt601Full : bt601Video;
        case QVideoFrameFormat::ColorSpace_BT2020:
            return full ? bt2020Full : bt2020Video;
        case QVideoFrameFormat::ColorSpace_BT709:
            return full ? bt709Full : bt709Video;
        default:
            // Untagged: HD is BT.709, standard definition BT.601.
            if (format.frameHeight() > 576) return full ? bt709Full : bt709Video;
            return full ? bt601Full : bt601Video;
    }
}

inline QRgb pixel(const Tables& t, int y, int u, int v) {
    const int luma = t.y[size_t(y)];
    // Sums can fall below 0 or above 255, as strong chroma on dark or bright luma does, so the
    // clamp must follow the shift.
    const int r = (luma + t.rV[size_t(v)]) >> 16;
    const int g = (luma + t.gU[size_t(u)] + t.gV[size_t(v)]) >> 16;
    const int b = (luma + t.bU[size_t(u)]) >> 16;
    return qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
}

}  // namespace

QImage frameImage(const QVideoFrame& source) {
    const QVideoFrameFormat::PixelFormat format = source.pixelFormat();
    const bool planar = format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12;
    const bool semiPlanar = format == QVideoFrameFormat::Format_NV12 || format == QVideoFrameFormat::Format_NV21;
    if (!planar && !semiPlanar) return source.toImage();

    // Mapping needs a non-const frame, hence this copy of the handle.
    QVideoFrame frame = source;
    if (!frame.map(QVideoFrame::ReadOnly)) return {};
    const Tables& t = tablesFor(frame.surfaceFormat());
    const int width = frame.width(), height = frame.height();
    QImage image(width, height, QImage::Format_RGB32);
    // Which plane (and, semi-planar, which byte of a pair) holds U and V.
    const bool swapped = format == QVideoFrameFormat::Format_YV12 || format == QVideoFrameFormat::Format_NV21;
    const uchar* luma = frame.bits(0);
    const int lumaStride = frame.bytesPerLine(0);
    for (int row = 0; row < height; ++row) {
        // Rows are stepped by the plane's stride, which may be larger than the width because of
        // padding.
        const uchar* y = luma + row * lumaStride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(row));
        if (planar) {
            // Rows 0 and 1 both read chroma row 0, rows 2 and 3 read row 1, and so on.
            const uchar* u = frame.bits(swapped ? 2 : 1) + (row / 2) * frame.bytesPerLine(swapped ? 2 : 1);
            const uchar* v = frame.bits(swapped ? 1 : 2) + (row / 2) * frame.bytesPerLine(swapped ? 1 : 2);
            for (int x = 0; x < width; ++x) out[x] = pixel(t, y[x], u[x / 2], v[x / 2]);
        } else {
            const uchar* uv = frame.bits(1) + (row / 2) * frame.bytesPerLine(1);
            const int uAt = swapped ? 1 : 0, vAt = swapped ? 0 : 1;
            for (int x = 0; x < width; ++x) {
                // Rounds x down to the start of its byte pair: x = 5 gives offset 4, the same pair
                // as x = 4.
                const uchar* pair = uv + (x / 2) * 2;
                out[x] = pixel(t, y[x], pair[uAt], pair[vAt]);
            }
        }
    }
    // The plane pointers end here, so all reading has to be done by now.
    frame.unmap();
    return image;
}
