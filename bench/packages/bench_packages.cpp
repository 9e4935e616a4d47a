// Export of a wedding's media to the same disk against `cp -r` + `sync`,
// with the GUI thread's longest stall while it runs; then the import of
// that package against reading and decoding its project.json alone.
#include "BenchFigures.h"
#include "controller/DeskRig.h"
#include "packages/Bundles.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

constexpr int films = 4;
constexpr qint64 filmBytes = qint64(512) << 20;  // 4 × 512 MiB = 2 GiB
constexpr int photos = 400;

// The caller's engine carries on from film to film, so the films don't repeat each other's bytes.
// The size is rounded up to whole blocks: 2^17 words of 8 bytes are 1 MiB, and a film of 512 MiB
// takes 512 writes.
void writeNoise(const QString& path, qint64 bytes, std::mt19937_64& random) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    std::vector<quint64> block(1 << 17);  // 1 MiB
    for (qint64 done = 0; done < bytes; done += qint64(block.size() * 8)) {
        for (quint64& word : block) word = random();
        file.write(reinterpret_cast<const char*>(block.data()), qint64(block.size() * 8));
    }
}

// A photo: a real JPEG of 1600 × 1200 noise, each file with its own bytes.
QByteArray photoBytes() {
    QImage image(1600, 1200, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

void run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Ten minutes in place of Qt's default of 30 s, as a sync of gigabytes can take long. A
    // program that could not be started fails the wait too.
    if (!process.waitForFinished(600000) || process.exitCode() != 0) qFatal("%s failed", qPrintable(program));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // In the working directory, so films, cp copies and packages lie on one disk; the system's
    // temporary directory may well be held in memory.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-packages-XXXXXX"));
    std::mt19937_64 random(1);
    QDir().mkpath(dir.filePath("素材"));
    std::printf("preparing 2 GiB of film and %d photos in %s\n", photos, qPrintable(dir.path()));

    DeskRig rig;
    for (int i = 1; i <= films; ++i) {
        const QString path = dir.filePath(QStringLiteral("素材/婚礼快剪 · 第%1段.mp4").arg(i));
        writeNoise(path, filmBytes, random);
        rig.add(Clip{.url = QUrl::fromLocalFile(path), .section = Shelf::video});
    }
    const QByteArray photo = photoBytes();
    for (int i = 1; i <= photos; ++i) {
        // The characters #, ? and % have a meaning in a URL, so these names test that they survive
        // as part of a path. arg() replaces the %1 and leaves the lone % as it is.
        const QString path = dir.filePath(QStringLiteral("素材/照片#%1 ?%（修）.jpg").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(photo);
        // Digits after the end of the JPEG data make each file's bytes its own and leave the
        // picture as it was.
        file.write(QByteArray::number(i));
        rig.add(Clip{.url = QUrl::fromLocalFile(path), .section = Shelf::album});
    }
    // Flushes the new films and photos now, or the first timed sync could pay for writing them.
    run(QStringLiteral("sync"), {});

    const LibraryState original = rig.desk->library;
    std::vector<double> exports, copies, stalls, imports, decodes, reads, importStalls;
    for (int round = 0; round < 3; ++round) {
        const QString copy = dir.filePath(QStringLiteral("cp-%1").arg(round));
        copies.push_back(timeMs([&] {
            run(QStringLiteral("cp"), {QStringLiteral("-r"), dir.filePath("素材"), copy});
            run(QStringLiteral("sync"), {});
        }));

        const QString package = dir.filePath(QStringLiteral("package-%1").arg(round));
        rig.dialogs->saveAnswers = {QUrl::fromLocalFile(package)};
        QElapsedTimer timer;
        timer.start();
        // exportShow returns while the work goes on, and an empty progress note marks the end. The
        // note must therefore be set before the call returns, or the wait would end at once.
        rig.desk->exportShow(false);
        stalls.push_back(longestStall([&] { return !rig.desk->progressNote.get(); }));
        exports.push_back(timer.nsecsElapsed() / 1e6);
        if (!QFileInfo::exists(package + QStringLiteral("/project.json")))
            qFatal("export failed: %s", qPrintable(rig.desk->message.get().value_or(QString())));

        decodes.push_back(timeMs([&] {
            QFile file(package + QStringLiteral("/project.json"));
            file.open(QIODevice::ReadOnly);
            const Project decoded = Project::fromJson(json::parse(file.readAll()));
            if (decoded.clips.size() != films + photos) qFatal("decode failed");
        }));
        reads.push_back(timeMs([&] { Bundles::read(QUrl::fromLocalFile(package), {}); }));
        const qsizetype before = rig.desk->library->projects.size();
        rig.dialogs->answers = {QList<QUrl>{QUrl::fromLocalFile(package)}};
        double appended = -1;
        // Takes the time of the first change that finds more projects in the library than before;
        // -1 stands for not yet seen, and later changes leave the figure alone.
        const QMetaObject::Connection watch = QObject::connect(rig.desk.get(), &Desk::changed, [&] {
            if (appended < 0 && rig.desk->library->projects.size() > before) appended = timer.nsecsElapsed() / 1e6;
        });
        timer.restart();
        rig.desk->importShow();
        // Waits for a message as well as the appended project, so the stall may cover more than
        // the import figure does.
        importStalls.push_back(longestStall([&] { return appended >= 0 && rig.desk->message.get().has_value(); }));
        // The slot holds references to this round's locals, so it must go before they do, and
        // before the library is set back below.
        QObject::disconnect(watch);
        imports.push_back(appended);
        rig.desk->library = original;  // every round opens into a library of the same size

        QDir(copy).removeRecursively();
        QDir(package).removeRecursively();
    }
    std::printf("export 2 GiB + %d photos: %.0f ms (cp -r + sync %.0f ms, ratio %.2f), longest GUI stall %.1f ms\n",
                photos, median(exports), median(copies), median(exports) / median(copies), median(stalls));
    std::printf(
        "import: %.2f ms to the library appended (read + decode of project.json %.2f ms, ratio %.2f; "
        "the reader alone %.2f ms), longest GUI stall %.1f ms\n",
        median(imports), median(decodes), median(imports) / median(decodes), median(reads), median(importStalls));
    return 0;
}
