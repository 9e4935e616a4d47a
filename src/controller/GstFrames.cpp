/*
 * Bridges GStreamer's samples and errors to Qt. A sample's caps describe the picture, its buffer
 * holds the planes and its segment turns the buffer's timestamp into stream time; the result
 * shares no memory with the sample. Errors are sorted by domain first and code second into
 * sentences for the operator.
 */
#include "controller/GstFrames.h"

#include <gst/gst.h>
#include <gst/video/video.h>

#include <QVideoFrameFormat>

#include <cstring>

namespace {

QVideoFrameFormat::ColorSpace colourSpace(GstVideoColorMatrix matrix) {
    switch (matrix) {
        case GST_VIDEO_COLOR_MATRIX_BT709:
            return QVideoFrameFormat::ColorSpace_BT709;
        case GST_VIDEO_COLOR_MATRIX_BT601:
            return QVideoFrameFormat::ColorSpace_BT601;
        case GST_VIDEO_COLOR_MATRIX_BT2020:
            return QVideoFrameFormat::ColorSpace_BT2020;
        default:
            // Left undefined rather than guessed, so that the code converting the frame can choose
            // a matrix itself.
            return QVideoFrameFormat::ColorSpace_Undefined;
    }
}

}  // namespace

QVideoFrame videoFrameFrom(GstSample* sample) {
    // Caps, buffer and segment are borrowed from the sample: they are not unreferenced here, and
    // the caller keeps its own reference to the sample.
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) ||
        GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_I420)
        return {};
    GstVideoFrame source;
    // From here on, each way out has to unmap `source`.
    if (!gst_video_frame_map(&source, &info, buffer, GST_MAP_READ)) return {};

    const int width = GST_VIDEO_INFO_WIDTH(&info), height = GST_VIDEO_INFO_HEIGHT(&info);
    QVideoFrameFormat format(QSize(width, height), QVideoFrameFormat::Format_YUV420P);
    format.setColorSpace(colourSpace(info.colorimetry.matrix));
    format.setColorRange(info.colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255 ? QVideoFrameFormat::ColorRange_Full
                                                                               : QVideoFrameFormat::ColorRange_Video);
    QVideoFrame frame(format);
    if (!frame.map(QVideoFrame::WriteOnly)) {
        gst_video_frame_unmap(&source);
        return {};
    }
    for (int plane = 0; plane < 3; ++plane) {
        // Chroma sizes round up so that an odd last row or column keeps its sample: a height of 5
        // has 3 chroma rows.
        const int rows = plane == 0 ? height : (height + 1) / 2;
        const int bytes = plane == 0 ? width : (width + 1) / 2;
        const auto* from = static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&source, plane));
        const int fromStride = GST_VIDEO_FRAME_PLANE_STRIDE(&source, plane);
        uchar* to = frame.bits(plane);
        const int toStride = frame.bytesPerLine(plane);
        // Copied row by row because the two strides may differ; only the visible bytes are taken,
        // not the padding.
        for (int row = 0; row < rows; ++row) std::memcpy(to + row * toStride, from + row * fromStride, size_t(bytes));
    }
    frame.unmap();
    gst_video_frame_unmap(&source);

    const GstSegment* segment = gst_sample_get_segment(sample);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    // Without a segment the raw timestamp is used. A time outside the segment comes back as
    // invalid, so the result is tested again before it is stamped.
    const guint64 streamTime =
        segment && GST_CLOCK_TIME_IS_VALID(pts) ? gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts) : pts;
    // Nanoseconds to the microseconds Qt expects: 40,000,000 becomes 40,000.
    if (GST_CLOCK_TIME_IS_VALID(streamTime)) frame.setStartTime(qint64(streamTime / GST_USECOND));
    return frame;
}

QString playbackErrorText(const GError* error, const QUrl& file) {
    const QString name = QStringLiteral("「%1」").arg(file.fileName());
    // Codes are numbered separately within each domain, so the domain must match before a code
    // means anything. A null error falls through to the general sentence at the end.
    if (error && error->domain == GST_RESOURCE_ERROR) {
        switch (error->code) {
            case GST_RESOURCE_ERROR_NOT_FOUND:
            case GST_RESOURCE_ERROR_OPEN_READ:
            case GST_RESOURCE_ERROR_READ:
            case GST_RESOURCE_ERROR_OPEN_READ_WRITE:
                return QStringLiteral("无法读取%1。").arg(name);
            // Resource errors other than the read and open ones above are reported as a failure of
            // the output, not of the file.
            default:
                return QStringLiteral("%1的声音或画面无法输出。").arg(name);
        }
    }
    if (error && error->domain == GST_STREAM_ERROR) {
        if (error->code == GST_STREAM_ERROR_CODEC_NOT_FOUND)
            return QStringLiteral("%1的编码无法解码（缺少解码器）。").arg(name);
        return QStringLiteral("%1的内容无法解码，文件可能已损坏。").arg(name);
    }
    // A missing plugin can also be reported in the core domain, so it gets the same sentence as a
    // missing codec.
    if (error && error->domain == GST_CORE_ERROR && error->code == GST_CORE_ERROR_MISSING_PLUGIN)
        return QStringLiteral("%1的编码无法解码（缺少解码器）。").arg(name);
    return QStringLiteral("%1无法播放。").arg(name);
}
