#include "media/MovieFile.h"

#include "media/MovieOrientation.h"

#include <QFile>
#include <QThread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// Clockwise degrees from the stream's display matrix, else its "rotate" tag.
double streamRotation(const AVStream* stream) {
    if (const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr)) {
        const double counterClockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
        if (std::isfinite(counterClockwise)) return normalizedRotation(-counterClockwise);
    }
    if (const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "rotate", nullptr, 0))
        return normalizedRotation(std::atof(tag->value));
    return 0;
}

double seconds(int64_t timestamp, AVRational base) {
    return double(timestamp) * av_q2d(base);
}

// More decoder threads only cost start-up time for the few frames of one still.
constexpr int decoderThreadLimit = 8;

// How far before the target a frame must show to be skipped when nothing refers to it.
constexpr double skipMargin = 0.5;

// The swscale matrix of a decoded frame; untagged HD is BT.709, untagged SD BT.601.
int colourMatrix(const AVFrame& frame) {
    switch (frame.colorspace) {
        case AVCOL_SPC_BT709:
            return SWS_CS_ITU709;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL:
            return SWS_CS_BT2020;
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M:
            return SWS_CS_ITU601;
        default:
            return frame.height > 576 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

}  // namespace

struct MovieFile::Handles {
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecFreer> decoder;             // absent without a usable video stream
    std::unique_ptr<AVFrame, FrameFreer> frame{av_frame_alloc()};    // the last frame decoded
    std::unique_ptr<AVFrame, FrameFreer> scratch{av_frame_alloc()};  // each receive lands here first
    int videoIndex = -1;
};

MovieFile::MovieFile(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
MovieFile::~MovieFile() = default;

std::unique_ptr<MovieFile> MovieFile::open(const QString& path) {
    auto handles = std::make_unique<Handles>();
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) return nullptr;
    handles->format.reset(format);
    if (avformat_find_stream_info(format, nullptr) < 0) return nullptr;

    MovieFacts facts;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const AVMediaType type = stream->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_AUDIO) facts.hasAudio = true;
        if (type != AVMEDIA_TYPE_VIDEO || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) continue;
        if (handles->videoIndex >= 0) continue;
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec) continue;
        std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
        if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) continue;
        decoder->thread_count = std::min(decoderThreadLimit, QThread::idealThreadCount());
        if (avcodec_open2(decoder.get(), codec, nullptr) < 0) continue;
        handles->decoder = std::move(decoder);
        handles->videoIndex = int(i);
        facts.hasVideo = true;
        facts.rotation = streamRotation(stream);
        facts.codedSize = QSize(stream->codecpar->width, stream->codecpar->height);
    }
    facts.length = format->duration == AV_NOPTS_VALUE ? std::nan("") : double(format->duration) / AV_TIME_BASE;

    auto file = std::unique_ptr<MovieFile>(new MovieFile(std::move(handles)));
    file->facts_ = facts;
    return file;
}

std::optional<QImage> MovieFile::frameAt(double requested, QSize maxSize) {
    if (!handles_->decoder) return std::nullopt;
    AVFormatContext* format = handles_->format.get();
    AVCodecContext* decoder = handles_->decoder.get();
    const AVStream* stream = format->streams[handles_->videoIndex];
    const double origin = format->start_time == AV_NOPTS_VALUE ? 0 : double(format->start_time) / AV_TIME_BASE;
    const double target = origin + std::max(0.0, requested);

    const auto timestamp = int64_t(std::floor(target / av_q2d(stream->time_base)));
    av_seek_frame(format, handles_->videoIndex, timestamp, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(decoder);

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    AVFrame* frame = handles_->frame.get();
    AVFrame* scratch = handles_->scratch.get();
    av_frame_unref(frame);
    bool haveFrame = false;
    // Takes every frame the decoder has ready; true once one reaches the target.
    // A receive that finds nothing clears its frame, so the last one is kept apart.
    auto receive = [&] {
        while (avcodec_receive_frame(decoder, scratch) == 0) {
            av_frame_unref(frame);
            av_frame_move_ref(frame, scratch);
            haveFrame = true;
            const int64_t best = frame->best_effort_timestamp;
            if (best == AV_NOPTS_VALUE || seconds(best, stream->time_base) >= target - 1e-3) return true;
        }
        return false;
    };
    bool draining = false;
    while (!draining) {
        if (av_read_frame(format, packet.get()) < 0) {
            // End of file: drain the decoder, or the last frames never come out.
            draining = true;
            avcodec_send_packet(decoder, nullptr);
        } else {
            const bool ours = packet->stream_index == handles_->videoIndex;
            if (ours) {
                // Frames nothing refers to and that show well before the target
                // need not be decoded at all.
                const bool early =
                    packet->pts != AV_NOPTS_VALUE && seconds(packet->pts, stream->time_base) < target - skipMargin;
                decoder->skip_frame = early ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
                avcodec_send_packet(decoder, packet.get());
            }
            av_packet_unref(packet.get());
            if (!ours) continue;
        }
        if (receive()) return toImage(maxSize);
    }
    // Nothing at or after the target: the last decoded frame stands in.
    if (!haveFrame) return std::nullopt;
    return toImage(maxSize);
}

bool MovieFile::readsPicture(double limit) {
    if (!handles_->decoder) return false;
    AVFormatContext* format = handles_->format.get();
    const AVStream* stream = format->streams[handles_->videoIndex];
    // A decoder of its own on one thread: frame threads would first take a
    // packet each before any frame came out, several times the cost of one frame.
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(handles_->decoder->codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) return false;
    decoder->thread_count = 1;
    if (avcodec_open2(decoder.get(), handles_->decoder->codec, nullptr) < 0) return false;
    av_seek_frame(format, handles_->videoIndex, stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time,
                  AVSEEK_FLAG_BACKWARD);
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    std::optional<double> first;
    while (av_read_frame(format, packet.get()) >= 0) {
        const bool ours = packet->stream_index == handles_->videoIndex;
        const double at = packet->dts != AV_NOPTS_VALUE ? seconds(packet->dts, stream->time_base) : 0;
        if (ours) avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
        if (!ours) continue;
        if (avcodec_receive_frame(decoder.get(), frame.get()) == 0) return true;
        if (!first) first = at;
        // A damaged stream is given up on without reading a long file to its end.
        if (at - *first > limit) return false;
    }
    avcodec_send_packet(decoder.get(), nullptr);
    return avcodec_receive_frame(decoder.get(), frame.get()) == 0;
}

std::optional<QImage> MovieFile::toImage(QSize maxSize) const {
    const AVFrame* frame = handles_->frame.get();
    if (frame->width <= 0 || frame->height <= 0) return std::nullopt;
    const double rotation = facts_.rotation;
    const QSize stored(frame->width, frame->height);
    const QSize upright = fitWithin(orientedSize(stored, rotation), maxSize);
    // Scale before turning: the scaled stored size is the upright one turned back.
    const QSize scaled = orientedSize(upright, rotation);
    std::unique_ptr<SwsContext, ScalerFreer> scaler(sws_getContext(
        frame->width, frame->height, AVPixelFormat(frame->format), scaled.width(), scaled.height(), AV_PIX_FMT_RGB32,
        SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!scaler) return std::nullopt;
    // The frame's own matrix and range: swscale assumes BT.601, which shifts the colours of HD video.
    sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(colourMatrix(*frame)),
                             frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0, sws_getCoefficients(SWS_CS_DEFAULT), 1, 0,
                             1 << 16, 1 << 16);
    QImage image(scaled, QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    if (rotation == 0) return image;
    return image.transformed(QTransform().rotate(rotation));
}
