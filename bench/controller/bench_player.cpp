// Times the guest player's cut to a prerolled 1080p clip in the headless
// session: how long the GUI thread is held by the swap, when the first
// picture is published, when the first moving frame follows, and the longest
// stall of the event loop around the cut (the retirement of the outgoing
// pipeline included); and the first cut of a fresh process, with and without
// the start-up warm-up.
// It starts its clock at the commit and stops it at the window's own paint
// (its backing store), not at the click or the X server's pixels on GUEST:
// bench_from_click measures those (README, "Benchmarks").
#include "BenchFigures.h"
#include "controller/MediaPlayer.h"
#include "controller/MovieMaker.h"
#include "controller/PlayerWarmUp.h"
#include "controller/GstMediaPipeline.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Figures {
    std::vector<double> preroll, blocked, firstPicture, firstMoving, stall, retireStall;
};

Figures run(bool sound, const QString& a, const QString& b, int runs) {
    SystemClock clock;
    MediaPlayer player(std::make_unique<GstMediaPipeline>(), std::make_unique<GstMediaPipeline>(), clock);
    const MediaSource sources[2] = {{QUrl::fromLocalFile(a), sound}, {QUrl::fromLocalFile(b), sound}};
    player.install(sources[0]);
    player.play();
    spin(1500);  // the first pipeline of a process is slow; that is not the cut

    QElapsedTimer clockMs;
    clockMs.start();
    double swapAt = 0, pictureAt = -1, movingAt = -1, lastBeat = 0, maxGap = 0, maxRetireGap = 0;
    int images = 0;
    QObject::connect(&player.frames(), &VideoFanOut::imageChanged, [&] {
        const double now = clockMs.nsecsElapsed() / 1e6;
        if (++images == 1)
            pictureAt = now;
        else if (movingAt < 0)
            movingAt = now;
    });
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const double now = clockMs.nsecsElapsed() / 1e6;
        // Gaps ending before the outgoing pipeline is retired belong to the cut; later ones to the retirement.
        if (swapAt > 0 && now - swapAt < MediaPlayer::retireDelay * 1000) maxGap = std::max(maxGap, now - lastBeat);
        if (swapAt > 0 && now - swapAt >= MediaPlayer::retireDelay * 1000)
            maxRetireGap = std::max(maxRetireGap, now - lastBeat);
        lastBeat = now;
    });
    beat.start();

    Figures f;
    for (int i = 0; i < runs; ++i) {
        const MediaSource& next = sources[(i + 1) % 2];
        const double prerollAt = clockMs.nsecsElapsed() / 1e6;
        player.preroll(next);
        f.preroll.push_back(clockMs.nsecsElapsed() / 1e6 - prerollAt);
        waitFor([&] { return player.isPrerolled(next); }, 5000);
        spin(100);
        images = 0;
        pictureAt = movingAt = -1;
        maxGap = maxRetireGap = 0;
        lastBeat = swapAt = clockMs.nsecsElapsed() / 1e6;
        player.install(next);
        player.play();
        const double done = clockMs.nsecsElapsed() / 1e6;
        spin(int(MediaPlayer::retireDelay * 1000) + 300);
        f.blocked.push_back(done - swapAt);
        f.firstPicture.push_back(pictureAt - swapAt);
        f.firstMoving.push_back(movingAt < 0 ? -1 : movingAt - swapAt);
        f.stall.push_back(maxGap);
        f.retireStall.push_back(maxRetireGap);
        swapAt = 0;
    }
    return f;
}

// The first cut of a fresh process to a clip that was not prerolled, with or
// without the start-up warm-up: prints the first picture and the first moving
// frame in ms.
int firstCut(bool warm, const QString& clip) {
    SystemClock clock;
    MediaPlayer player(std::make_unique<GstMediaPipeline>(), std::make_unique<GstMediaPipeline>(), clock);
    if (warm) {
        warmUp(player);
        waitFor([&] { return player.isPrerolled(MediaSource{warmUpClip(), false}); }, 5000);
    }
    QElapsedTimer t;
    double pictureAt = -1, movingAt = -1;
    QObject::connect(&player.frames(), &VideoFanOut::imageChanged,
                     [&] { (pictureAt < 0 ? pictureAt : movingAt) = t.nsecsElapsed() / 1e6; });
    t.start();
    player.install(MediaSource{QUrl::fromLocalFile(clip), false});
    player.play();
    waitFor([&] { return movingAt >= 0; }, 5000);
    std::printf("%.1f %.1f\n", pictureAt, movingAt);
    return 0;
}

// Runs firstCut in fresh processes, since only a process's first pipeline is slow.
void printFirstCuts(const QString& clip) {
    for (bool warm : {false, true}) {
        std::vector<double> picture, moving;
        for (int i = 0; i < 5; ++i) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {"first-cut", warm ? "warm" : "cold", clip});
            child.waitForFinished(30000);
            const QStringList figures = QString::fromUtf8(child.readAllStandardOutput()).split(' ');
            if (figures.size() != 2) continue;
            picture.push_back(figures[0].toDouble());
            moving.push_back(figures[1].toDouble());
        }
        std::printf("first cut of a process, %-14s first picture %6.1f ms | first moving frame %6.1f ms (%zu runs)\n",
                    warm ? "after warm-up:" : "cold:", median(picture), median(moving), picture.size());
    }
}

void print(const char* label, const Figures& f) {
    std::printf("%-14s preroll of the next clip holds GUI %6.2f ms\n", label, median(f.preroll));
    std::printf(
        "%-14s swap holds GUI %6.2f ms | first picture %6.2f ms | first moving frame %6.1f ms | "
        "longest GUI stall after the cut %5.1f ms, at the outgoing pipeline's retirement %5.1f ms\n",
        label, median(f.blocked), median(f.firstPicture), median(f.firstMoving), median(f.stall),
        median(f.retireStall));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
    QGuiApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "first-cut") return firstCut(QByteArray(argv[2]) == "warm", argv[3]);
    QTemporaryDir dir;
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString size = QStringLiteral("1920x1080");
    for (bool sound : {false, true}) {
        const QString a = dir.filePath(sound ? "a_sound.mp4" : "a.mp4");
        const QString b = dir.filePath(sound ? "b_sound.mp4" : "b.mp4");
        if (!makeMovie(a, "testsrc2", 20, sound, size) || !makeMovie(b, "testsrc2", 20, sound, size)) {
            std::fprintf(stderr, "ffmpeg failed\n");
            return 1;
        }
        if (!sound) printFirstCuts(a);
        print(sound ? "with sound" : "without sound", run(sound, a, b, runs));
    }
    std::printf(
        "floor measured before (design notes, two players): first picture 1.3 ms (1.9 with sound), first "
        "moving frame 57 ms (173 with an audio output); one player re-sourced: GUI held 315 ms\n");
    return 0;
}
