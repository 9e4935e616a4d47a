// Figures for the media stores: a 24-megapixel JPEG decoded cold and from the
// cache, a 1080p movie prepared cold and cached, and frame grabs at its
// start, middle and 0.1 s before its end. Medians of several runs, in ms.

#include "BenchFigures.h"
#include "media/MovieStore.h"
#include "media/PhotoStore.h"

#include "media/MediaFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int runs = 9;

// The vector must hold at least one value: min_element and max_element return the end of an empty
// one, and both results are dereferenced.
void report(const char* what, std::vector<double> values) {
    std::printf("%-46s median %8.2f ms   min %8.2f ms   max %8.2f ms\n", what, median(values),
                *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()));
}

// A photo-like 6000 x 4000 picture: gradients with noise, so the JPEG is not trivially small.
QImage photoLike() {
    QImage image(6000, 4000, QImage::Format_RGB32);
    // A fixed seed gives the same noise, and so the same picture, at each start of the program;
    // figures from two runs then compare like with like.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(32));
            // A sum above 255 wraps round to a dark value: at x = 5999 the red gradient gives 254,
            // and with a noise of 31 the sum 285 becomes 29. This speckles the bright edges with
            // dark pixels.
            line[x] = qRgb((x * 255 / 6000 + noise) & 255, (y * 255 / 4000 + noise) & 255, (x + y + noise) & 255);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("24mp.jpg");
    const QString movie = dir.filePath("1080p.mp4");
    if (!photoLike().save(jpeg, "JPEG", 90)) return 1;
    // Ten seconds at 30 frames a second make 300 frames. With -g 60, key frames are at most 60
    // frames, or 2 s, apart, which bounds how many frames a decoder must go through to reach a
    // grab in mid-movie.
    if (!media_files::ffmpeg({"-f",   "lavfi",   "-i",        "testsrc2=size=1920x1080:rate=30:duration=10",
                              "-f",   "lavfi",   "-i",        "sine=duration=10",
                              "-c:v", "libx264", "-preset",   "veryfast",
                              "-g",   "60",      "-pix_fmt",  "yuv420p",
                              "-c:a", "aac",     "-shortest", movie}))
        return 1;
    const QUrl photoUrl = QUrl::fromLocalFile(jpeg);
    const QUrl movieUrl = QUrl::fromLocalFile(movie);

    std::vector<double> stillCold, stillCached, albumCold;
    for (int i = 0; i < runs; ++i) {
        // A new store each round, so the first request can't be served from what the round before
        // left in its store. Nothing empties the system's file cache: cold is meant for the store,
        // not for the disk.
        PhotoStore store;
        stillCold.push_back(timeMs([&] { store.image(photoUrl, false).waitForFinished(); }));
        stillCached.push_back(timeMs([&] { store.image(photoUrl, false).waitForFinished(); }));
        albumCold.push_back(timeMs([&] { store.image(photoUrl, true).waitForFinished(); }));
    }
    report("24 MP JPEG still, cold", stillCold);
    report("24 MP JPEG still, from the cache", stillCached);
    report("24 MP JPEG album photo, cold", albumCold);

    std::vector<double> prepareCold, prepareCached;
    // Declared outside the loop because the frame grabs at the end work on the movie from the last
    // cold prepare, when the store that made it is gone.
    MoviePtr prepared;
    for (int i = 0; i < runs; ++i) {
        MovieStore store;
        prepareCold.push_back(timeMs([&] { prepared = store.prepare(movieUrl).result(); }));
        prepareCached.push_back(timeMs([&] { store.prepare(movieUrl).result(); }));
    }
    report("1080p movie prepare, cold", prepareCold);
    report("1080p movie prepare, cached", prepareCached);

    // Two movies nobody has prepared yet, as a take and a standby warm-up ask for them.
    const QString other = dir.filePath("1080p-other.mp4");
    // The same bytes under a second path, so both movies cost the same to prepare and differ only
    // in their URL.
    if (!QFile::copy(movie, other)) return 1;
    const QUrl otherUrl = QUrl::fromLocalFile(other);
    std::vector<double> apart, together;
    for (int i = 0; i < runs; ++i) {
        MovieStore oneByOne;
        apart.push_back(timeMs([&] {
            oneByOne.prepare(movieUrl).waitForFinished();
            oneByOne.prepare(otherUrl).waitForFinished();
        }));
        MovieStore both;
        together.push_back(timeMs([&] {
            // Both futures are asked for before either is waited on, so the two preparations may
            // overlap; above, the second is not even asked for until the first is done.
            QFuture<MoviePtr> first = both.prepare(movieUrl), second = both.prepare(otherUrl);
            first.waitForFinished();
            second.waitForFinished();
        }));
    }
    report("two cold movies, one after the other", apart);
    report("two cold movies, asked for together", together);

    const struct {
        const char* what;
        double at;
    } grabs[] = {{"frame at the start (0 s)", 0},
                 {"frame in the middle (5 s)", prepared->length / 2},
                 {"frame 0.1 s before the end", prepared->length - 0.1},
                 {"frame at 2 s", 2}};
    for (const auto& grab : grabs) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i)
            times.push_back(timeMs([&] {
                // A grab without a frame is reported, but its time still counts in the median.
                if (!prepared->frame(grab.at).result()) std::printf("no frame at %.2f s\n", grab.at);
            }));
        report(grab.what, times);
    }
    return 0;
}
