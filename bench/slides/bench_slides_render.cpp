// Figures of the frame renderer and slide playback: frame(at:) of a text, a
// photo and a layered page, cold and cached; a turn to a warmed neighbour until
// its frame is published; the time until both neighbours of a new page are
// warm; and how many of 20 turns in a layered deck waited for a render.
#include "BenchFigures.h"
#include "BoxesPhoto.h"
#include "media/MediaRevision.h"
#include "slides/CachedSlide.h"
#include "slides/SlideFixture.h"
#include "slides/SlidePlayback.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {

// In points. The decks are written at 72 dpi without margins, so one painter unit is one point and
// a rectangle of this size covers a page exactly.
const QSizeF pageSize(960, 540);


// Paints on the current page and leaves starting a new one to the caller. The seed turns the hue
// by 37 degrees, so the 20 pages of a deck all differ: seed 9 gives 333, seed 10 gives 370 % 360 =
// 10.
void textPage(QPainter& painter, int seed) {
    painter.fillRect(QRectF(QPointF(0, 0), pageSize), QColor::fromHsv(seed * 37 % 360, 60, 240));
    painter.setPen(Qt::black);
    painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 28));
    painter.drawText(QRectF(60, 40, 840, 80), QStringLiteral("第 %1 页：欢迎各位来宾").arg(seed));
    painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 16));
    for (int line = 0; line < 8; ++line)
        painter.drawText(QRectF(80, 150 + line * 40, 800, 36),
                         QStringLiteral("• 婚礼流程第 %1 项，敬请期待").arg(line));
    painter.fillRect(QRectF(700, 380, 180, 100), QColor(200, 60, 60));
}

// A layered slide: its base page, then the shapes on black, then on white.
void layeredPages(QPdfWriter& writer, QPainter& painter, int seed, bool first) {
    // A new document already has its first page open; another newPage() here would leave it blank
    // and shift every page number that layeredPlans() computes.
    if (!first) writer.newPage();
    textPage(painter, seed);
    for (const QColor background : {QColor(Qt::black), QColor(Qt::white)}) {
        writer.newPage();
        painter.fillRect(QRectF(QPointF(0, 0), pageSize), background);
        // Partly transparent, so the two grounds show through differently: blue 220 at alpha 180
        // comes out near 155 on black and 230 on white.
        painter.setBrush(QColor(30, 120, 220, 180));
        // The painter keeps this state into the next slide; textPage() sets its own pen again
        // before it writes text.
        painter.setPen(Qt::NoPen);
        // The middle half of the page each way, 240 / 960 = 135 / 540 = 0.25; the box in
        // layeredPlans() states the same area as fractions and has to change with it.
        painter.drawEllipse(QRectF(240, 135, 480, 270));
    }
}

// Calls `paint` once per slide on one painter for the whole file. The callback calls newPage()
// itself before each page but the first, so a slide may take several pages.
QString writeDeck(const QString& file, int slides, const std::function<void(QPdfWriter&, QPainter&, int)>& paint) {
    QPdfWriter writer(file);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int i = 0; i < slides; ++i) paint(writer, painter, i);
    // Finishes the document, so the returned path names a complete PDF.
    painter.end();
    return file;
}

// Mirrors the page order of layeredPages(), three PDF pages to a slide: slide 4 has its base on
// page 12, its shapes on black on 13 and on white on 14.
QList<SlidePlan> layeredPlans(int slides) {
    QList<SlidePlan> plans;
    for (int i = 0; i < slides; ++i)
        plans << SlidePlan{.base = 3 * i,
                           .layers = {SlideLayer{.id = QStringLiteral("%1").arg(i),
                                                 .box = QRectF(0.25, 0.25, 0.5, 0.5),
                                                 .center = QPointF(0.5, 0.5),
                                                 .black = 3 * i + 1}}};
    return plans;
}

// The cast is unchecked and relies on make() building a SlideRenderer.
std::shared_ptr<SlideRenderer> renderer(const PreparedSlides& slides) {
    return std::static_pointer_cast<SlideRenderer>(SlideRenderer::make(slides));
}

void frameFigures(const char* name, const PreparedSlides& slides) {
    std::vector<double> cold, cached;
    for (int run = 0; run < 5; ++run) {
        // The cache is shared by the whole process, so a new renderer alone would not make the
        // next call cold.
        SlideFrameCache::shared().clear();
        auto deck = renderer(slides);
        cold.push_back(timeMs([&] { deck->frame(0).waitForFinished(); }));
        // Same renderer and page as the cold call, with nothing cleared between, so this times the
        // cached path.
        cached.push_back(timeMs([&] { deck->frame(0).waitForFinished(); }));
    }
    std::printf("frame(at:) %-18s cold %7.2f ms   cached %6.3f ms\n", name, median(cold), median(cached));
}

std::shared_ptr<SlidePlayback> openPlayback(const PreparedSlides& slides, Clock& clock) {
    auto future = SlidePlayback::open(slides, clock);
    waitFor([&] { return future.isFinished(); }, 30000);
    return future.result();
}

// Turns to `page` and runs the event loop until its frame is published.
double turnMs(SlidePlayback& playback, int page) {
    QEventLoop loop;
    // Connected before go(), so a frame published at any moment after the call ends the loop.
    QObject::connect(&playback, &SlidePlayback::frameChanged, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    playback.go(page);
    // When go() has already published the page, quit() came before exec() and had no effect;
    // entering the loop then would wait for a signal that may not come again.
    if (playback.index() != page) loop.exec();
    return timer.nsecsElapsed() / 1e6;
}

// Builds the key as revision, bar, zero-based page, such as "r|7". It must match the key the
// frames are stored under, or every wait below runs to its limit.
bool warm(const QString& revision, int page) {
    return SlideFrameCache::shared().contains(revision + u'|' + QString::number(page));
}

// Waits, without the event loop, until the pages around `page` are in the
// cache, or 3 s when they do not fit in it together.
void waitWarm(const QString& revision, int page, int pages) {
    QElapsedTimer timer;
    timer.start();
    // The ends of the deck have one neighbour: page 0 waits for 1 alone, page 19 of 20 for 18
    // alone.
    while ((page + 1 < pages && !warm(revision, page + 1)) || (page > 0 && !warm(revision, page - 1))) {
        // Gives up silently; in the warming figures such a wait shows as about 3000 ms.
        if (timer.elapsed() > 3000) return;
        // Blocks the calling thread, so the frames must arrive from other threads. The step also
        // limits the warming figures to about 0.1 ms.
        QThread::usleep(100);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    SlideFixture fixture;
    fixture.isolate();
    SystemClock clock;

    const QString text = writeDeck(fixture.path("text.pdf"), 20, [](QPdfWriter& writer, QPainter& painter, int i) {
        if (i > 0) writer.newPage();
        textPage(painter, i);
    });
    const QImage picture = boxesPhoto(1);
    const QString photos = writeDeck(fixture.path("photo.pdf"), 1, [&](QPdfWriter&, QPainter& painter, int) {
        painter.drawImage(QRectF(QPointF(0, 0), pageSize), picture);
    });
    const QString layered =
        writeDeck(fixture.path("layered.pdf"), 20,
                  [](QPdfWriter& writer, QPainter& painter, int i) { layeredPages(writer, painter, i, i == 0); });
    const PreparedSlides textDeck{QUrl::fromLocalFile(text), std::nullopt};
    // The count must equal the slides written above: 20 plans for 60 PDF pages.
    const PreparedSlides layeredDeck{QUrl::fromLocalFile(layered), layeredPlans(20)};

    frameFigures("text page", textDeck);
    frameFigures("photo page", PreparedSlides{QUrl::fromLocalFile(photos), std::nullopt});
    frameFigures("one layer group", layeredDeck);

    // A turn to a warmed neighbour: a lookup and one event-loop turn.
    {
        // Drops the frames left by the figures above, so warming starts from an empty cache.
        SlideFrameCache::shared().clear();
        const QString revision = *mediaRevision(textDeck.pdf);
        auto playback = openPlayback(textDeck, clock);
        std::vector<double> turns, warming;
        // Moves one page forward at a time, so the target is always a neighbour that the wait
        // before it covered.
        for (int page = 1; page < 12; ++page) {
            waitWarm(revision, playback->index(), 20);
            turns.push_back(turnMs(*playback, page));
            // Starts once the turn's frame is published, so the turn itself is not counted.
            warming.push_back(timeMs([&] { waitWarm(revision, page, 20); }));
        }
        std::printf("go to a warmed neighbour until frame is published: median %.3f ms, max %.3f ms (goal <= 1 ms)\n",
                    median(turns), *std::max_element(turns.begin(), turns.end()));
        std::printf("after a turn until both neighbours are warm (text deck): median %.2f ms\n", median(warming));
        playback->cancel();
    }

    // 20 turns forward and back through a layered deck, at an operator's pace.
    {
        SlideFrameCache::shared().clear();
        const QString revision = *mediaRevision(layeredDeck.pdf);
        auto playback = openPlayback(layeredDeck, clock);
        int waited = 0;
        std::vector<double> turns, warming;
        QList<int> route;
        for (int page = 1; page <= 10; ++page) route << page;
        // Page 10 is not repeated: 10 turns forward and 10 back, each to a direct neighbour,
        // ending on page 0.
        for (int page = 9; page >= 0; --page) route << page;
        for (int page : route) {
            waitWarm(revision, playback->index(), 20);
            // Asked before the turn, since the turn itself brings the page into the cache. It
            // counts a page still missing after the wait, for instance one that was dropped for
            // lack of room.
            if (!warm(revision, page)) ++waited;
            turns.push_back(turnMs(*playback, page));
            warming.push_back(timeMs([&] { waitWarm(revision, page, 20); }));
        }
        std::printf(
            "layered deck: %d of %lld turns waited for QtPdf (goal 0); turn median %.3f ms, max %.3f ms; "
            "neighbours warm after median %.2f ms\n",
            waited, qlonglong(route.size()), median(turns), *std::max_element(turns.begin(), turns.end()),
            median(warming));
        std::printf("frame cache: %d entries, %lld bytes of cost\n", SlideFrameCache::shared().count(),
                    qlonglong(SlideFrameCache::shared().totalCost()));
        playback->cancel();
    }
    return 0;
}
