// The snapshot mirror of an animated 1080p page that the console operates:
// pictures per second reaching the guests' area and how long the GUI thread
// is busy, on the session's screens. Run in the headless session.
#include "BenchFigures.h"
#include "platform/Clock.h"
#include "web/PageServer.h"
#include "web/SnapshotMirror.h"
#include "web/WebAudience.h"
#include "web/WebEngineStart.h"
#include "web/WebPagePool.h"
#include "web/WebSurface.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWebEngineProfile>

#include <cstdio>

namespace {

const QByteArray animated = R"(<html><body style='margin:0;background:#103'>
<div style='position:absolute;width:400px;height:400px;background:#e80;animation:m 2s linear infinite alternate'></div>
<style>@keyframes m { from { left:0; top:0 } to { left:1520px; top:680px } }</style></body></html>)";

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

}  // namespace

int main(int argc, char** argv) {
    prepareWebEngine();
    qputenv("QT_NO_GLIB", "1");  // the plain dispatcher tells when it wakes and blocks
    QApplication app(argc, argv);
    QWebEngineProfile profile;
    SystemClock clock;
    PageServer server;
    server.serve("/animated", animated);

    // The engine's first load in the process, the early start of the application left out.
    WebPagePool pool(profile, clock);
    const Clip clip{.id = QUuid::createUuid(), .url = server.url("/animated")};
    QObject* page = nullptr;
    const double firstLoadHold = timeMs([&] { page = pool.page(clip); });
    QElapsedTimer loading;
    loading.start();
    if (!waitFor([&] { return pool.ready(page); }, 20000)) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    const double firstLoadMs = loading.nsecsElapsed() / 1e6;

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

    std::printf("first page load: GUI held %.1f ms, loaded in %.0f ms (no early engine start)\n", firstLoadHold,
                firstLoadMs);
    std::printf("mirror of an animated 1080p page: %.1f pictures/s (goal >= 25)\n", double(pictures) / seconds);
    std::printf("GUI busy: %.0f ms per s, %.0f %% (goal <= 30 %%)\n", busyMsPerS, busyMsPerS / 10);
    return 0;
}
