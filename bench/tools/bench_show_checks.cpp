// The pre-show check over a wedding of 400 24-MP photos and 20 1080p clips:
// the time to the last row against the sum of each clip's check alone, and
// the GUI thread's longest stall while the run goes on.
#include "BenchFigures.h"
#include "controller/DeskRig.h"
#include "controller/MovieMaker.h"
#include "tools/ClipCheck.h"
#include "tools/ShowChecks.h"

#include <QApplication>
#include <QPainter>
#include <QStandardPaths>

#include <cstdio>

namespace {

constexpr int photos = 400;
constexpr int films = 20;

// One 24-MP photo with detail enough to cost a real decode; copied under
// other names, each file is decoded on its own.
void writePhoto(const QString& path) {
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, 6000, 4000);
    ground.setColorAt(0, Qt::darkBlue);
    ground.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), ground);
    painter.setPen(QPen(Qt::white, 3));
    for (int i = 0; i < 400; ++i) painter.drawEllipse(QPoint((i * 137) % 6000, (i * 251) % 4000), 40 + i % 90, 30);
    painter.end();
    if (!image.save(path, "JPEG", 85)) qFatal("cannot write %s", qPrintable(path));
}

QList<Clip> material(DeskRig& rig) {
    const QString photo = rig.dir.filePath(QStringLiteral("photo-0.jpg"));
    writePhoto(photo);
    const QString film = rig.dir.filePath(QStringLiteral("film-0.mp4"));
    if (!makeMovie(film, QStringLiteral("testsrc2"), 4, true, QStringLiteral("1920x1080"))) qFatal("ffmpeg failed");
    QList<Clip> clips;
    for (int i = 0; i < photos; ++i) {
        const QString path = rig.dir.filePath(QStringLiteral("photo-%1.jpg").arg(i));
        if (i > 0) QFile::copy(photo, path);
        clips.append(Clip{.url = QUrl::fromLocalFile(path), .section = Shelf::album});
    }
    for (int i = 0; i < films; ++i) {
        const QString path = rig.dir.filePath(QStringLiteral("film-%1.mp4").arg(i));
        if (i > 0) QFile::copy(film, path);
        clips.append(Clip{.url = QUrl::fromLocalFile(path), .section = Shelf::video});
    }
    return clips;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    DeskRig files;
    std::printf("preparing %d 24-MP photos and %d 1080p clips in %s\n", photos, films, qPrintable(files.dir.path()));
    const QList<Clip> clips = material(files);

    // Each clip alone, on a controller of its own, so the run below finds no movie loaded.
    double singles = 0;
    {
        DeskRig alone;
        QObject context;
        for (const Clip& clip : clips) {
            bool answered = false;
            singles += timeMs([&] {
                checkClip(*alone.desk, clip, &context, [&answered](CheckLine) { answered = true; });
                waitFor([&] { return answered; }, 60000);
            });
        }
    }

    DeskRig rig;
    for (const Clip& clip : clips) rig.add(clip);
    QWidget window;
    QElapsedTimer run;
    run.start();
    auto* sheet = new ShowChecks(*rig.desk, {}, &window);
    sheet->open();
    int rowsAtStall = 0;
    const double stall =
        longestStall([sheet] { return sheet->done(); }, [&] { rowsAtStall = int(sheet->rows().size()); });
    const double total = run.nsecsElapsed() / 1e6;
    std::printf(
        "check of %d photos + %d clips: last row at %.0f ms, sum of single checks %.0f ms (ratio %.3f), "
        "longest GUI stall %.1f ms (after row %d), %lld rows\n",
        photos, films, total, singles, total / singles, stall, rowsAtStall, qlonglong(sheet->rows().size()));
    return 0;
}
