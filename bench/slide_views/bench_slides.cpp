// Times slide decks on the guest screen in the headless session (GUEST at
// 1920×1080): from the take's commit of a converted deck to its first guest
// paint; from go() to a warmed neighbour to the guest paint of that page; a
// turn to a photo page nobody warmed; black or foreign paints over 20 turns
// forward, 20 back and photo → deck → photo cuts; and one animation tick of
// the guest and the monitor picture with a spinning half-page layer. Every
// paint of the guest picture is read back from the window's backing store at
// the centre of GUEST.
// It starts its clock at the commit and stops it at the window's own paint
// (its backing store), not at the click or the X server's pixels on GUEST:
// bench_from_click measures those (README, "Benchmarks").
#include "BenchFigures.h"
#include "guest/GuestRig.h"
#include "guest/PaintSpy.h"
#include "media/MediaRevision.h"
#include "slide_views/InteractivePicture.h"
#include "slides/BoxesPhoto.h"
#include "slides/CachedSlide.h"
#include "slides/SlideFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QScreen>

#include <cstdio>
#include <vector>

namespace {

constexpr int pages = 24;
const QSizeF pageSize(960, 540);

QColor pageColour(int page) {
    return QColor::fromHsv(page * 360 / pages, 200, 230);
}

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
}
bool black(QColor c) {
    return c.red() < 16 && c.green() < 16 && c.blue() < 16;
}

QString writeDeck(const QString& file, int count, const std::function<void(QPainter&, int)>& paint) {
    QPdfWriter writer(file);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int i = 0; i < count; ++i) {
        if (i > 0) writer.newPage();
        paint(painter, i);
    }
    painter.end();
    return file;
}

// What the guest picture paints at GUEST's centre while one change is watched.
struct Watch {
    std::optional<QColor> from{}, to{};
    double startedAt = -1, firstAt = -1;
    int paints = 0, black = 0, foreign = 0;
    bool any = false;  // the first paint of any colour counts as the target's
};

class GuestPaints {
  public:
    explicit GuestPaints(GuestRig& rig) {
        clock_.start();
        spy_ = std::make_unique<PaintSpy>(rig.window(), guestArea.center() - guestArea.topLeft(),
                                          [this](QColor c) { painted(c); });
    }
    double now() const { return clock_.nsecsElapsed() / 1e6; }
    Watch* watch = nullptr;

  private:
    void painted(QColor colour) {
        if (!watch) return;
        ++watch->paints;
        if (watch->startedAt >= 0 && watch->firstAt < 0 && (watch->any || (watch->to && near(colour, *watch->to)))) {
            watch->firstAt = now();
        } else if (black(colour)) {
            ++watch->black;
        } else if (!watch->any && !(watch->from && near(colour, *watch->from)) &&
                   !(watch->to && near(colour, *watch->to))) {
            ++watch->foreign;
        }
    }
    QElapsedTimer clock_;
    std::unique_ptr<PaintSpy> spy_;
};

struct Figures {
    std::vector<double> latency;
    int paints = 0, black = 0, foreign = 0;
    void add(const Watch& w) {
        if (w.startedAt >= 0 && w.firstAt >= 0) latency.push_back(w.firstAt - w.startedAt);
        paints += w.paints;
        black += w.black;
        foreign += w.foreign;
    }
    void print(const char* name, const char* goal) const {
        std::printf("%-34s median %6.2f ms, max %6.2f ms (%zu runs; %s); paints %d, black %d, foreign %d\n", name,
                    median(latency), latency.empty() ? -1.0 : *std::max_element(latency.begin(), latency.end()),
                    latency.size(), goal, paints, black, foreign);
    }
};

bool warm(const QString& revision, int page) {
    return SlideFrameCache::shared().contains(revision + u'|' + QString::number(page));
}

// The time one paint of `picture` takes, over `ticks` animation ticks.
double tickMs(InteractivePicture& picture, int ticks) {
    std::vector<double> paints;
    for (int i = 0; i < ticks; ++i) {
        paints.push_back(timeMs([&] { picture.repaint(); }));
        spin(16);
    }
    return median(paints);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SlideFixture fixture;
    fixture.isolate();
    GuestRig rig({}, QStringLiteral("soffice"));
    if (!rig.project()) {
        std::puts("no guest window: run inside the headless session");
        return 1;
    }
    const QString colours = writeDeck(fixture.path("colours.pdf"), pages, [](QPainter& p, int i) {
        p.fillRect(QRectF({0, 0}, pageSize), pageColour(i));
    });
    const QString photos = writeDeck(fixture.path("photos.pdf"), pages, [](QPainter& p, int i) {
        p.drawImage(QRectF({0, 0}, pageSize), boxesPhoto(i + 1));
    });
    const Clip deck = rig.add(Clip{.url = QUrl::fromLocalFile(colours), .section = Shelf::slides});
    const Clip photoDeck = rig.add(Clip{.url = QUrl::fromLocalFile(photos), .section = Shelf::slides});
    const QColor before(200, 40, 40), after(40, 40, 200);
    const Clip photoBefore = rig.add(Clip{.url = rig.photo("before.png", before)});
    const Clip photoAfter = rig.add(Clip{.url = rig.photo("after.png", after)});
    QString revision;
    for (const Clip& slides : {deck, photoDeck}) {
        QFuture<PreparedSlides> converted = rig.desk->converted(slides.url);
        waitFor([&] { return converted.isFinished(); }, 60000);
        if (slides.id == deck.id) revision = mediaRevision(converted.result().pdf).value_or(QString());
    }

    GuestPaints guest(rig);
    Figures cuts, turns, cutsAway;
    QObject::connect(rig.desk.get(), &Desk::changed, [&] {
        if (guest.watch && guest.watch->startedAt < 0 && guest.watch->to == pageColour(0) &&
            rig.desk->liveID.get() == deck.id)
            guest.watch->startedAt = guest.now();
    });
    // photo → deck → photo, the deck's pages turned 20 forward and 20 back.
    for (int run = 0; run < 5; ++run) {
        rig.cut(photoBefore);
        rig.desk->warmPhoto(photoAfter);
        spin(300);
        Watch in{.from = before, .to = pageColour(0)};
        guest.watch = &in;
        rig.desk->play(deck, rig.projectID());
        waitFor([&] { return in.firstAt >= 0; }, 10000);
        spin(150);
        guest.watch = nullptr;
        cuts.add(in);

        SlidePlayback* playback = rig.desk->interaction.get().get();
        QList<int> route;
        for (int page = 1; page <= 20; ++page) route << page;
        for (int page = 19; page >= 0; --page) route << page;
        for (int page : route) {
            waitFor([&] { return warm(revision, page); }, 3000);
            spin(30);
            Watch turn{.from = pageColour(playback->index()), .to = pageColour(page)};
            guest.watch = &turn;
            turn.startedAt = guest.now();
            playback->go(page);
            waitFor([&] { return turn.firstAt >= 0; }, 5000);
            spin(30);
            guest.watch = nullptr;
            turns.add(turn);
        }
        Watch out{.from = pageColour(0), .to = after};
        guest.watch = &out;
        out.startedAt = guest.now();
        rig.desk->play(photoAfter, rig.projectID());
        waitFor([&] { return out.firstAt >= 0; }, 10000);
        spin(150);
        guest.watch = nullptr;
        cutsAway.add(out);
    }
    cuts.print("commit of a deck to guest paint", "goal: one refresh");
    turns.print("go to warmed neighbour to paint", "goal <= 2 ms, never > 16.7 ms");
    cutsAway.print("deck to photo cut", "goal: 0 black, 0 foreign");

    // Turns to photo pages nobody warmed: from go() until the frame is shown
    // (its render and the views' copies of it), then to the guest paint.
    {
        rig.cut(photoDeck);
        waitFor([&] { return rig.desk->interaction.get() != nullptr; }, 10000);
        SlidePlayback* playback = rig.desk->interaction.get().get();
        std::vector<double> renders, paints, totals;
        for (int page : {10, 3, 17, 6, 21, 13, 8, 19}) {
            SlideFrameCache::shared().clear();
            spin(300);
            SlideFrameCache::shared().clear();
            Watch turn{.any = true};
            // The index changes just before the frame, ahead of the picture's paint.
            auto connection =
                QObject::connect(playback, &SlidePlayback::indexChanged, [&] { turn.startedAt = guest.now(); });
            guest.watch = &turn;
            const double asked = guest.now();
            playback->go(page);
            waitFor([&] { return turn.firstAt >= 0; }, 5000);
            guest.watch = nullptr;
            QObject::disconnect(connection);
            if (turn.startedAt >= 0 && turn.firstAt >= 0) {
                renders.push_back(turn.startedAt - asked);
                paints.push_back(turn.firstAt - turn.startedAt);
                totals.push_back(turn.firstAt - asked);
            }
        }
        std::printf(
            "%-34s render and copies median %6.1f ms, then paint median %5.2f ms, max %5.2f ms; go to paint "
            "median %6.1f ms (goal: render + <= 5 ms)\n",
            "turn to an unwarmed photo page", median(renders), median(paints),
            paints.empty() ? -1.0 : *std::max_element(paints.begin(), paints.end()), median(totals));
    }
    rig.desk->clearPlayback();
    spin(200);

    // One tick of the guest picture and the monitor with a spinning half-page layer.
    {
        const QString layered = writeDeck(fixture.path("layered.pdf"), 3, [](QPainter& p, int i) {
            if (i == 0) {
                p.drawImage(QRectF({0, 0}, pageSize), boxesPhoto(99));
                return;
            }
            p.fillRect(QRectF({0, 0}, pageSize), i == 1 ? Qt::black : Qt::white);
            p.setBrush(QColor(30, 120, 220));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(240, 135, 480, 270));
        });
        const QRectF half(0.25, 0.25, 0.5, 0.5);
        const SlidePlan plan{
            .base = 0,
            .layers = {SlideLayer{.id = "wheel", .box = half, .center = half.center(), .black = 1}},
            .buttons = {SlideButton{.id = "go",
                                    .box = QRectF(0, 0, 1, 1),
                                    .actions = {SlideAction{.kind = "spin", .target = "wheel", .seconds = 2}}}}};
        auto opened =
            SlidePlayback::open(PreparedSlides{QUrl::fromLocalFile(layered), QList<SlidePlan>{plan}}, rig.clock);
        waitFor([&] { return opened.isFinished(); }, 10000);
        std::shared_ptr<SlidePlayback> playback = opened.result();
        InteractivePicture guestPicture(*playback, Placement{}, false);
        InteractivePicture monitor(*playback, Placement{}, true);
        guestPicture.setGeometry(guestArea);
        guestPicture.showFullScreen();
        monitor.resize(640, 360);
        monitor.show();
        waitFor([&] { return guestPicture.baseReady() && monitor.baseReady(); }, 3000);
        playback->click(QPointF(0.5, 0.5));
        spin(100);
        const double guestTick = tickMs(guestPicture, 60);
        const double monitorTick = tickMs(monitor, 60);
        std::printf("%-34s guest %.2f ms, monitor %.2f ms, both %.2f ms (goal <= 8 ms)\n",
                    "one animation tick, spinning layer", guestTick, monitorTick, guestTick + monitorTick);
        playback->cancel();
    }
    return 0;
}
