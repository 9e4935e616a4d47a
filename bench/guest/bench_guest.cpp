// Times the guest screen in the headless session: from the take's commit of
// an already prepared photo or video to the guest surface's first paint of
// it, and whether any paint between two items (or after a video's end) is
// black or belongs to neither item. Every paint of the guest picture is read
// back from the window's backing store at the centre of GUEST.
// It starts its clock at the commit and stops it at the window's own paint
// (its backing store), not at the click or the X server's pixels on GUEST:
// bench_from_click measures those (README, "Benchmarks").
#include "BenchFigures.h"
#include "controller/MovieMaker.h"
#include "guest/GuestRig.h"
#include "guest/PaintSpy.h"
#include "library/Kind.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 8;

struct Item {
    QString name;
    QColor colour;
    Clip clip;
};

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
}

struct Transition {
    std::vector<double> latency;  // ms from commit to the first paint of the new item
    int paints = 0, black = 0, foreign = 0;
};

class Bench {
  public:
    explicit Bench(GuestRig& rig) : rig_(rig) {
        clock_.start();
        spy_ = std::make_unique<PaintSpy>(rig_.window(), guestArea.center() - guestArea.topLeft(),
                                          [this](QColor c) { painted(c); });
        QObject::connect(rig_.desk.get(), &Desk::changed, [this] {
            if (committedAt_ < 0 && target_ && rig_.desk->liveID.get() == target_->clip.id) committedAt_ = now();
        });
    }

    // Cuts `to` (already shown: `from`) and records what is painted meanwhile.
    void cut(const Item& from, const Item& to, Transition& result, bool warmed) {
        if (!warmed) warm(to);
        from_ = &from;
        target_ = &to;
        committedAt_ = -1;
        firstPaintAt_ = -1;
        result_ = &result;
        rig_.desk->play(to.clip, rig_.projectID());
        if (!waitFor([&] { return firstPaintAt_ >= 0; }, 10000)) std::printf("%s never painted\n", qPrintable(to.name));
        spin(150);
        if (committedAt_ >= 0 && firstPaintAt_ >= 0) result.latency.push_back(firstPaintAt_ - committedAt_);
        result_ = nullptr;
    }

    // Plays `item` to its end and holds for a while, recording the paints.
    void toTheEnd(const Item& item, Transition& result) {
        from_ = &item;
        target_ = &item;
        result_ = &result;
        if (!waitFor([&] { return rig_.desk->ended.get(); }, 15000))
            std::printf("%s never ended\n", qPrintable(item.name));
        spin(500);
        result_ = nullptr;
    }

    void warm(const Item& item) {
        if (kind(item.clip.url) == Kind::image) {
            rig_.desk->warmPhoto(item.clip);
            spin(400);
        } else {
            QFuture<MoviePtr> movie = rig_.desk->warmMovie(item.clip.url);
            if (!waitFor([&] { return movie.isFinished(); }, 10000)) std::puts("movie not prepared");
        }
    }

  private:
    double now() const { return clock_.nsecsElapsed() / 1e6; }

    void painted(QColor colour) {
        if (!result_) return;
        ++result_->paints;
        if (target_ && near(colour, target_->colour)) {
            if (firstPaintAt_ < 0) firstPaintAt_ = now();
        } else if (colour.red() < 16 && colour.green() < 16 && colour.blue() < 16) {
            ++result_->black;
        } else if (!from_ || !near(colour, from_->colour)) {
            ++result_->foreign;
        }
    }

    GuestRig& rig_;
    QElapsedTimer clock_;
    std::unique_ptr<PaintSpy> spy_;
    const Item* from_ = nullptr;
    const Item* target_ = nullptr;
    Transition* result_ = nullptr;
    double committedAt_ = -1, firstPaintAt_ = -1;
};

void report(const char* name, const Transition& t) {
    std::printf(
        "%-22s first paint after commit: median %6.1f ms, max %6.1f ms (%zu runs); paints %d, black %d, "
        "foreign %d\n",
        name, median(t.latency), t.latency.empty() ? -1.0 : *std::max_element(t.latency.begin(), t.latency.end()),
        t.latency.size(), t.paints, t.black, t.foreign);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    GuestRig rig;
    if (!rig.project()) {
        std::puts("no guest window: run inside the headless session");
        return 1;
    }
    const QString dir = rig.dir.path();
    auto movie = [&](const QString& name, const QString& colour, double seconds) {
        makeMovie(dir + "/" + name, colour, seconds, false, "1920x1080");
        return QUrl::fromLocalFile(dir + "/" + name);
    };
    const Item red{"red", QColor(255, 0, 0), rig.add(Clip{.url = rig.photo("red.png", Qt::red)})};
    const Item green{"green", QColor(0, 255, 0), rig.add(Clip{.url = rig.photo("green.png", Qt::green)})};
    const Item blue{"blue", QColor(0, 0, 255), rig.add(Clip{.url = movie("blue.mp4", "blue", 6)})};
    const Item yellow{"yellow", QColor(255, 255, 0), rig.add(Clip{.url = movie("yellow.mp4", "yellow", 6)})};
    const Item magenta{"magenta", QColor(255, 0, 255),
                       rig.add(Clip{.url = movie("magenta.mp4", "magenta", 1), .end = EndMode::hold})};

    // The first player of a process is slow; that is not what is measured.
    rig.cut(blue.clip);
    spin(1500);

    Bench bench(rig);
    Transition photoToPhoto, photoToVideo, videoToVideo, videoToEnd;
    for (int i = 0; i < runs; ++i) {
        rig.cut(red.clip);
        spin(200);
        bench.cut(red, green, photoToPhoto, false);
        bench.cut(green, blue, photoToVideo, false);
        spin(300);
        bench.cut(blue, yellow, videoToVideo, false);
        spin(300);
        bench.cut(yellow, magenta, videoToVideo, false);
        bench.toTheEnd(magenta, videoToEnd);
    }
    report("photo to photo", photoToPhoto);
    report("photo to video", photoToVideo);
    report("video to video", videoToVideo);
    std::printf("%-22s paints %d, black %d, foreign %d\n", "video to its end, held", videoToEnd.paints,
                videoToEnd.black, videoToEnd.foreign);
    return 0;
}
