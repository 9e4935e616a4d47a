#include "BenchFigures.h"
#include "console/AssetGrid.h"
#include "console/ConsoleRig.h"
#include "console/Tile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>

// The album shelf of a large wedding in the console's grid: how long the main
// thread spends showing the shelf, until the cards built have their covers,
// and redrawing it after one change.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const int count : {100, 400}) {
        ConsoleRig rig;
        QImage photo(1600, 1067, QImage::Format_RGB32);
        QList<Clip> clips;
        for (int i = 0; i < count; ++i) {
            photo.fill(QColor::fromHsv(i % 360, 200, 200));
            const QString path = rig.dir.filePath(QStringLiteral("p%1.jpg").arg(i));
            photo.save(path, "JPG", 85);
            clips << Clip{.url = QUrl::fromLocalFile(path), .section = Shelf::album};
        }
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::video; });
        rig.settle();
        rig.desk->library.modify([&](LibraryState& state) { state.projects.front().clips = clips; });

        // The console's one redraw of the turn, alone: what blocks the main thread at once.
        const auto redraw = [&] {
            QElapsedTimer timer;
            timer.start();
            QCoreApplication::sendPostedEvents(rig.console.get(), QEvent::MetaCall);
            return timer.nsecsElapsed() / 1e6;
        };
        QElapsedTimer timer;
        timer.start();
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::album; });
        const double shown = redraw();
        auto* grid = rig.find<AssetGrid>("assets");
        const QList<Tile*> tiles = grid->tiles();
        const bool covered = waitFor(
            [&] { return std::all_of(tiles.begin(), tiles.end(), [](Tile* t) { return t->thumb().has_value(); }); },
            120000);
        const double covers = timer.nsecsElapsed() / 1e6;

        rig.desk->staged = Target{.project = rig.projectID(), .clip = clips[count / 2]};
        const double redrawn = redraw();
        std::printf(
            "%d photos: shelf shown in one turn of %.1f ms (%d cards built), their covers %s %.0f ms, "
            "a redraw after a standby %.1f ms\n",
            count, shown, int(tiles.size()), covered ? "in" : "NOT in", covers, redrawn);
    }
    return 0;
}
