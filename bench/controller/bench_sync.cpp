// Sound against picture on the real player: a clip with a white flash and a
// beep at the same instants (every second from 0.5 s) plays to a PulseAudio
// null sink whose monitor is recorded with parec; the flashes are read from
// the frames the player hands on. Prints, for every flash, how much later (+)
// or earlier (−) its beep was heard: at the first start, through playing,
// after a pause and resume, and after a seek.
#include "BenchFigures.h"
#include "controller/GstMediaPipeline.h"
#include "controller/MediaPlayer.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;
constexpr int rate = 48000;

double msSince(Steady::time_point origin, Steady::time_point at) {
    return std::chrono::duration<double, std::milli>(at - origin).count();
}

bool makeClip(const QString& path, int seconds) {
    const QString flash = QStringLiteral("gte(t,0.5)*lt(mod(t-0.5,1),0.034)");
    const QString video =
        QStringLiteral("color=c=black:s=640x360:r=30:d=%1,drawbox=c=white:t=fill:enable='%2'").arg(seconds).arg(flash);
    const QString audio =
        QStringLiteral("aevalsrc='if(gte(t,0.5)*lt(mod(t-0.5,1),0.03),0.8*sin(2*PI*1000*t),0)':s=%1:d=%2")
            .arg(rate)
            .arg(seconds);
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-y",  "-loglevel", "error",   "-f",       "lavfi",   "-i",      video,       "-f",   "lavfi", "-i",
                  audio, "-c:v",      "libx264", "-pix_fmt", "yuv420p", "-preset", "ultrafast", "-c:a", "aac",   path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0;
}

// Records the monitor of a sink from a thread of its own; every sample gets
// the moment it was played: the recording's start is estimated from the
// least delayed chunk (arrival minus the samples before it).
class MonitorRecording {
  public:
    explicit MonitorRecording(const QString& sink) {
        const QByteArray command = QStringLiteral(
                                       "parec --device=%1.monitor --raw --format=s16le --rate=%2 "
                                       "--channels=1 --latency-msec=5")
                                       .arg(sink)
                                       .arg(rate)
                                       .toUtf8();
        pipe_ = popen(command.constData(), "r");
        thread_ = std::thread([this] { run(); });
    }
    ~MonitorRecording() {
        stop_ = true;
        thread_.join();
        pclose(pipe_);
    }
    // Beep onsets, as steady-clock moments.
    std::vector<Steady::time_point> onsets() {
        std::lock_guard lock(mutex_);
        std::vector<Steady::time_point> found;
        long quietSince = -rate;
        for (size_t i = 0; i < samples_.size(); ++i) {
            if (std::abs(samples_[i]) < 3000) continue;
            if (long(i) - quietSince > rate / 4) found.push_back(start_ + sampleTime(i));
            quietSince = long(i);
        }
        return found;
    }

  private:
    static Steady::duration sampleTime(size_t index) {
        return std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(double(index) / rate));
    }
    void run() {
        std::vector<qint16> chunk(240);
        bool first = true;
        while (!stop_) {
            const size_t got = fread(chunk.data(), sizeof(qint16), chunk.size(), pipe_);
            if (got == 0) break;
            const Steady::time_point now = Steady::now();
            std::lock_guard lock(mutex_);
            samples_.insert(samples_.end(), chunk.begin(), chunk.begin() + long(got));
            const Steady::time_point startEstimate = now - sampleTime(samples_.size());
            if (first || startEstimate < start_) start_ = startEstimate;
            first = false;
        }
    }
    FILE* pipe_ = nullptr;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<qint16> samples_;
    Steady::time_point start_{};
    std::thread thread_;
};

// Mean luma of a frame's centre row: the flashes are white, the rest black.
bool isFlash(const QVideoFrame& source) {
    QVideoFrame frame = source;
    if (!frame.map(QVideoFrame::ReadOnly)) return false;
    const uchar* row = frame.bits(0) + (frame.height() / 2) * frame.bytesPerLine(0);
    long sum = 0;
    for (int x = 0; x < frame.width(); ++x) sum += row[x];
    frame.unmap();
    return sum / std::max(1, frame.width()) > 128;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString sink = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("main_out");
    QTemporaryDir dir;
    const QString clip = dir.filePath("flash-beep.mp4");
    if (!makeClip(clip, 16)) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }
    SystemClock clock;
    auto first = std::make_unique<GstMediaPipeline>();
    GstMediaPipeline& pipeline = *first;
    MediaPlayer player(std::move(first), std::make_unique<GstMediaPipeline>(), clock);
    player.setAudioDevice(sink.toUtf8());

    MonitorRecording recording(sink);
    struct Flash {
        Steady::time_point at;
        const char* phase;
    };
    std::vector<Flash> flashes;
    const char* phase = "first start";
    bool lit = false;
    QObject::connect(&pipeline, &MediaPipeline::frameArrived, [&](const QVideoFrame& frame) {
        const bool flash = isFlash(frame);
        if (flash && !lit && player.rate() > 0) flashes.push_back({Steady::now(), phase});
        lit = flash;
    });

    const MediaSource source{QUrl::fromLocalFile(clip), true};
    player.preroll(source);
    waitFor([&] { return player.isPrerolled(source); }, 10000);
    waitFor([] { return false; }, 500);  // the recording runs
    player.install(source);
    player.setMuted(false);
    const Steady::time_point playedAt = Steady::now();
    player.play();
    waitFor([&] { return flashes.size() >= 1; }, 5000);
    phase = "playing";
    waitFor([&] { return flashes.size() >= 3; }, 5000);
    player.pause();
    waitFor([] { return false; }, 1300);
    phase = "after resume";
    player.play();
    waitFor([&] { return flashes.size() >= 6; }, 5000);
    player.pause();
    bool sought = false;
    player.seek(11.2, [&](bool) { sought = true; });
    waitFor([&] { return sought; }, 5000);
    phase = "after seek";
    player.play();
    waitFor([&] { return flashes.size() >= 9; }, 5000);
    player.pause();
    waitFor([] { return false; }, 400);  // the last beep reaches the monitor

    const std::vector<Steady::time_point> beeps = recording.onsets();
    for (const Steady::time_point beep : beeps)
        std::printf("beep heard %8.1f ms after play\n", msSince(playedAt, beep));
    double worst = 0;
    for (const Flash& flash : flashes) {
        double nearest = NAN;
        for (const Steady::time_point beep : beeps) {
            const double offset = msSince(flash.at, beep);
            if (std::isnan(nearest) || std::abs(offset) < std::abs(nearest)) nearest = offset;
        }
        worst = std::max(worst, std::abs(nearest));
        std::printf("%-13s flash %8.1f ms after play, nearest beep %+7.1f ms from it\n", flash.phase,
                    msSince(playedAt, flash.at), nearest);
    }
    std::printf("%zu flashes, %zu beeps heard on %s; largest offset %.1f ms (goal: within ±20 ms)\n", flashes.size(),
                beeps.size(), qPrintable(sink), worst);
    return 0;
}
