// The web display on the session's screens (run in the headless session):
// - the first page of a process with and without the engine started early,
//   each in a fresh child process (the engine starts once per process);
// - an approved take of a page already loaded on standby, to the guest
//   window's first paint of it, every paint of the guest picture read back
//   from the window's backing store (a white or black paint is counted);
// - the snapshot mirror of an animated 1080p page that the console operates:
//   pictures per second reaching the guests' area and how long the GUI thread
//   is busy.
// It starts its clock at the commit and stops it at the window's own paint
// (its backing store), not at the click or the X server's pixels on GUEST:
// bench_from_click measures those (README, "Benchmarks").
#include "BenchFigures.h"
#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/GstMediaPipeline.h"
#include "controller/SelectedProject.h"
#include "guest/PaintSpy.h"
#include "guest/Picture.h"
#include "guest/WebDeskRig.h"
#include "guest/ProjectionWindow.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "platform/X11Displays.h"
#include "web/PageServer.h"
#include "web/SnapshotMirror.h"
#include "web/WebAudience.h"
#include "web/WebEngineStart.h"
#include "web/WebPagePool.h"
#include "web/WebSurface.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QProcess>
#include <QWebEngineProfile>

#include <cstdio>
#include <optional>

namespace {

const QByteArray animated = R"(<html><body style='margin:0;background:#103'>
<div style='position:absolute;width:400px;height:400px;background:#e80;animation:m 2s linear infinite alternate'></div>
<style>@keyframes m { from { left:0; top:0 } to { left:1520px; top:680px } }</style></body></html>)";

QByteArray filled(QColor colour) {
    return QStringLiteral("<html><body style='margin:0;background:%1'></body></html>").arg(colour.name()).toUtf8();
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
}

// Time the GUI thread spends between waking up and blocking again.
struct BusyMeter {
    QElapsedTimer clock;
    qint64 awokeAt = -1;
    qint64 busyNs = 0;
    BusyMeter() {
        clock.start();
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [this] { awokeAt = clock.nsecsElapsed(); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
            if (awokeAt >= 0) busyNs += clock.nsecsElapsed() - std::exchange(awokeAt, -1);
        });
    }
};

struct FirstPage {
    double holdMs = -1;  // the GUI thread held by the pool's first load() of the process
    double loadMs = -1;  // from the request to the page loaded
};

// In the child: the process's first page, after the application's early
// start (the engine started on a hidden page at start-up, some time before
// the operator's first page) or without it.
int firstPageChild(bool early) {
    QWebEngineProfile profile;
    SystemClock clock;
    PageServer server;
    server.serve("/page", filled(QColor(0, 120, 200)));
    if (early) {
        warmUpWebEngine(profile);
        spin(1500);
    }
    WebPagePool pool(profile, clock);
    QObject* page = nullptr;
    FirstPage first;
    QElapsedTimer loading;
    loading.start();
    first.holdMs = timeMs([&] { page = pool.page(Clip{.id = QUuid::createUuid(), .url = server.url("/page")}); });
    if (!waitFor([&] { return pool.ready(page); }, 20000)) return 1;
    first.loadMs = loading.nsecsElapsed() / 1e6;
    std::printf("%.2f %.2f\n", first.holdMs, first.loadMs);
    return 0;
}

std::optional<FirstPage> firstPageInChild(bool early) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--first-page"), early ? QStringLiteral("early") : QStringLiteral("late")});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) return std::nullopt;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2) return std::nullopt;
    return FirstPage{words[0].toDouble(), words[1].toDouble()};
}

void earlyStartFigures() {
    constexpr int runs = 5;
    std::vector<double> hold[2], load[2];
    for (int i = 0; i < runs; ++i)
        for (const bool early : {false, true})
            if (const std::optional<FirstPage> first = firstPageInChild(early)) {
                hold[early].push_back(first->holdMs);
                load[early].push_back(first->loadMs);
            }
    std::printf(
        "first page of a process, without the early engine start: GUI held %.1f ms, loaded in %.0f ms "
        "(median of %zu)\n",
        median(hold[0]), median(load[0]), hold[0].size());
    std::printf(
        "first page of a process, with the early engine start:    GUI held %.1f ms, loaded in %.0f ms "
        "(median of %zu)\n",
        median(hold[1]), median(load[1]), hold[1].size());
    std::printf("early start gains: %.1f ms of GUI hold, %.0f ms of loading\n", median(hold[0]) - median(hold[1]),
                median(load[0]) - median(load[1]));
}

// The controller over the real pool, the guest window on GUEST and the
// console's copy of the operated page on OPERATOR, as the application has them.
struct TakeRig {
    QWebEngineProfile profile;
    SystemClock clock;
    MemoryPreferences defaults;
    PageServer server;
    WebPagePool* pool = nullptr;
    std::unique_ptr<Desk> desk;
    std::unique_ptr<Picture> console;

    TakeRig() {
        desk = makeWebDesk(profile, clock, defaults, pool);
        console = showConsoleMonitor(*desk);
    }
    ~TakeRig() {
        console.reset();
        desk.reset();
    }

    QWidget* project() {
        for (const ProjectorDisplay& display : desk->projectorTargets.get())
            if (display.identity == QLatin1String("GUEST")) desk->startProjection(display);
        if (!waitFor([&] { return !desk->preparingScreen && desk->output; }, 10000)) return nullptr;
        return dynamic_cast<QWidget*>(desk->output.get());
    }
};

// `standbyMs`: how long the loaded page waits on standby before the take.
void takeFigures(int standbyMs) {
    constexpr int runs = 8;
    TakeRig rig;
    QWidget* guests = rig.project();
    if (!guests) {
        std::puts("no guest window: run inside the headless session");
        return;
    }
    spin(1000);
    QElapsedTimer clock;
    clock.start();
    std::optional<QColor> target;
    double firstPaintAt = -1;
    int white = 0, black = 0, paints = 0;
    PaintSpy spy(guests, QPoint(guests->width() / 2, guests->height() / 2), [&](QColor seen) {
        if (!target) return;
        ++paints;
        if (near(seen, *target)) {
            if (firstPaintAt < 0) firstPaintAt = clock.nsecsElapsed() / 1e6;
        } else if (firstPaintAt >= 0 || seen.lightness() > 240) {
            ++(seen.lightness() > 240 ? white : black);  // after the page, or white: not what the take shows
        }
    });

    std::vector<double> latency;
    for (int i = 0; i < runs; ++i) {
        const QColor colour = QColor::fromHsv(i * 45, 220, 200);
        const QString path = QStringLiteral("/page%1").arg(i);
        rig.server.serve(path, filled(colour));
        const Clip clip = addToSelectedProject(*rig.desk, Clip{.url = rig.server.url(path), .section = Shelf::web});
        QObject* page = rig.desk->webPages.page(clip);
        if (!waitFor([&] { return rig.pool->ready(page); }, 20000)) {
            std::printf("page %d did not load\n", i);
            continue;
        }
        spin(standbyMs);
        target = colour;
        firstPaintAt = -1;
        const double takeAt = clock.nsecsElapsed() / 1e6;
        rig.desk->play(clip, rig.desk->project().id, PlayOptions{.approved = true});
        if (waitFor([&] { return firstPaintAt >= 0; }, 10000))
            latency.push_back(firstPaintAt - takeAt);
        else
            std::printf("page %d never reached the guest screen\n", i);
        spin(300);
        target.reset();
        rig.desk->clearPlayback();
        spin(500);
    }
    std::printf(
        "approved take, %4d ms after the page loaded -> first guest paint of it: median %.1f ms, max %.1f ms "
        "(%zu runs); guest paints %d, white %d, black after the page %d\n",
        standbyMs, median(latency), latency.empty() ? -1.0 : *std::max_element(latency.begin(), latency.end()),
        latency.size(), paints, white, black);
}

void mirrorFigures() {
    QWebEngineProfile profile;
    SystemClock clock;
    PageServer server;
    server.serve("/animated", animated);
    WebPagePool pool(profile, clock);
    pool.layOutAt(QSize(1920, 1080));
    QObject* page = pool.page(Clip{.id = QUuid::createUuid(), .url = server.url("/animated")});
    if (!waitFor([&] { return pool.ready(page); }, 20000)) {
        std::puts("the animated page did not load");
        return;
    }
    QWidget console;
    console.setGeometry(20, 20, 480, 270);
    auto* surface = new WebSurface(&console);
    surface->setGeometry(console.rect());
    surface->showPage(WebPagePool::view(page), QSizeF(1920, 1080));
    console.show();

    SnapshotMirror mirror(clock);
    WebAudience guests(mirror);
    guests.setWindowFlag(Qt::FramelessWindowHint);
    guests.setGeometry(1280, 0, 1920, 1080);
    guests.show();
    mirror.start(page, 1920);
    spin(1000);

    int pictures = 0;
    QObject::connect(&mirror, &WebFeed::frameChanged, [&] { ++pictures; });
    BusyMeter busy;
    const int seconds = 5;
    spin(seconds * 1000);
    const double busyMsPerS = busy.busyNs / 1e6 / seconds;
    std::printf("mirror of an animated 1080p page: %.1f pictures/s (goal >= 25)\n", double(pictures) / seconds);
    std::printf("GUI busy: %.0f ms per s, %.0f %% (goal <= 30 %%)\n", busyMsPerS, busyMsPerS / 10);
}

}  // namespace

int main(int argc, char** argv) {
    prepareWebEngine();
    qputenv("QT_NO_GLIB", "1");  // the plain dispatcher tells when it wakes and blocks
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--first-page") == 0) return firstPageChild(qstrcmp(argv[2], "early") == 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    earlyStartFigures();
    takeFigures(1000);  // the time an operator takes to look a page over on standby
    takeFigures(0);     // taken the moment it has loaded
    mirrorFigures();
    return 0;
}
