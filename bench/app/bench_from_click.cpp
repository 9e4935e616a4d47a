// From the click, as the guests see it: the application's own composition root
// in this process on the headless two-monitor session, driven through the X
// server (XTest clicks on the real 切到大屏, "只投本页" and page buttons), its
// figures read from the X server's pixels on GUEST (XShm), beside the bare-Qt
// floors of bench_floor measured the same way in the same run.
//
// Run under the headless session (see README, "Benchmarks"):
//   build/bench/bench_from_click [cuts]        (cuts per figure, at least 10; 12 by default)
// A sample is a 24 × 24 area at GUEST's centre; a fully black or white sample
// between two items is a flash (the material has no black or white picture).
#include "BenchFigures.h"
#include "app/ShowRoot.h"
#include "app/XProbe.h"
#include "console/ConsoleWindow.h"
#include "controller/Desk.h"
#include "library/LibraryStore.h"
#include "web/EnginePicture.h"
#include "web/PageServer.h"
#include "web/WebPagePool.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSet>
#include <QThread>
#include <QWebEngineView>

#include <cstdio>
#include <functional>

namespace {

const QRect guestSpot(1280 + 960 - 12, 540 - 12, 24, 24);
const QRect operatorSpot(640 - 12, 400 - 12, 24, 24);

const QColor photoColours[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 60, 200), QColor(200, 180, 40)};
const QColor videoColour(48, 160, 160);  // the first frame; the hue turns from there
const QColor deckColours[] = {QColor(150, 60, 170), QColor(230, 120, 160), QColor(90, 90, 40)};
const QColor webColour(208, 128, 48);

// What a cut showed on GUEST, from the click.
struct Cut {
    bool arrived = false;
    double picture = -1;  // ms to the item's picture
    double moving = -1;   // ms to its next, different picture (videos)
    int flashes = 0;      // fully black or white samples on the way and for 200 ms after
};

// Runs `work` on a thread of its own while this one turns its event loop.
template <class Result>
Result offThread(const std::function<Result()>& work) {
    Result result{};
    QThread* thread = QThread::create([&] { result = work(); });
    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    delete thread;
    return result;
}

// From `start` (a click, or an exec), polls until the area is within
// `tolerance` of `target` (or, with no target, differs from what it showed
// first by more than 8), then, for `moving`, until the picture changes again.
Cut follow(XProbe& probe, std::int64_t start, std::optional<QColor> target, bool moving, int tolerance = 28) {
    Cut cut;
    const XProbe::Sample first = probe.sample();
    const QColor before = first.mean;
    // From black (nothing shown yet) the way to the item is no flash.
    const bool fromPicture = !first.black && !first.white;
    const std::int64_t limit = start + 15'000'000'000LL;
    QColor arrivedAs;
    std::int64_t arrival = 0;
    for (;;) {
        const XProbe::Sample s = probe.sample();
        if (s.ns > limit) break;
        if (fromPicture && (s.black || s.white)) ++cut.flashes;
        if (!cut.arrived) {
            const bool there =
                target ? colourDistance(s.mean, *target) <= tolerance : colourDistance(s.mean, before) > 8;
            if (!there) continue;
            cut.arrived = true;
            cut.picture = (s.ns - start) / 1e6;
            arrivedAs = s.mean;
            arrival = s.ns;
        } else if (moving) {
            if (colourDistance(s.mean, arrivedAs) > 12) {
                cut.moving = (s.ns - start) / 1e6;
                break;
            }
        } else if (s.ns - arrival > 200'000'000) {
            break;
        }
    }
    return cut;
}

Cut clickAndFollow(QPoint at, std::optional<QColor> target, bool moving, QRect area = guestSpot) {
    return offThread<Cut>([=] {
        XProbe probe(area);
        if (!probe.isOpen()) return Cut{};
        const std::int64_t released = probe.click(at);
        return follow(probe, released, target, moving);
    });
}

QPoint centreOf(QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

double loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

double residentMB() {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// ---- the material ---------------------------------------------------------

struct Material {
    QList<QUrl> photos;  // 24 MP, photoColours
    QUrl silentVideo, soundVideo, video4k, deck;
    QList<QUrl> smallPhotos;  // the 500-clip library
};

QUrl writePhoto(const QString& path, QColor colour, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(colour.darker(140));
    for (int x = 0; x < size.width(); x += size.width() / 40) painter.drawLine(x, 0, x, size.height() / 8);
    painter.end();
    image.save(path, "JPG", 90);
    return QUrl::fromLocalFile(path);
}

bool writeVideo(const QString& path, const QString& size, double seconds, bool sound) {
    QStringList args{"-y", "-loglevel", "error", "-f", "lavfi", "-i",
                     QStringLiteral("color=c=0x30a0a0:s=%1:r=30:d=%2,hue=h=360*t").arg(size).arg(seconds)};
    if (sound) args << "-f" << "lavfi" << "-i" << QStringLiteral("sine=frequency=440:duration=%1").arg(seconds);
    args << "-c:v" << "libx264" << "-pix_fmt" << "yuv420p" << "-preset" << "ultrafast";
    if (sound) args << "-c:a" << "aac" << "-shortest";
    return QProcess::execute(QStringLiteral("ffmpeg"), args << path) == 0;
}

QUrl writeDeck(const QString& path) {
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QSizeF(254, 142.875), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF());
    QPainter painter(&pdf);
    for (int page = 0; page < 3; ++page) {
        if (page) pdf.newPage();
        painter.fillRect(QRect(QPoint(), QSize(pdf.width(), pdf.height())), deckColours[page]);
    }
    painter.end();
    return QUrl::fromLocalFile(path);
}

Material makeMaterial(const QDir& dir) {
    Material m;
    for (int i = 0; i < 4; ++i)
        m.photos << writePhoto(dir.filePath(QStringLiteral("photo%1.jpg").arg(i)), photoColours[i], QSize(6000, 4000));
    writeVideo(dir.filePath("silent.mp4"), "1920x1080", 20, false);
    writeVideo(dir.filePath("sound.mp4"), "1920x1080", 20, true);
    writeVideo(dir.filePath("uhd.mp4"), "3840x2160", 8, false);
    m.silentVideo = QUrl::fromLocalFile(dir.filePath("silent.mp4"));
    m.soundVideo = QUrl::fromLocalFile(dir.filePath("sound.mp4"));
    m.video4k = QUrl::fromLocalFile(dir.filePath("uhd.mp4"));
    m.deck = writeDeck(dir.filePath("deck.pdf"));
    QDir().mkpath(dir.filePath("small"));
    for (int i = 0; i < 500; ++i)
        m.smallPhotos << writePhoto(dir.filePath(QStringLiteral("small/p%1.jpg").arg(i)),
                                    QColor::fromHsv(i % 360, 160, 180), QSize(800, 533));
    return m;
}

// A preferences store under `config` holding one project with `clips`.
void writeLibrary(const QString& config, const QList<Clip>& clips) {
    QDir().mkpath(config + "/Talvik");
    SettingsPreferences store(config + "/Talvik/TalvikOrvane.conf");
    Project project{.name = QStringLiteral("基准婚礼"), .clips = clips};
    const LibraryState state{.projects = {project}, .selected = project.id};
    LibraryStore(store).save(state).has_value();
}

QProcessEnvironment homeAt(const QString& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_DATA_HOME", root + "/data");
    env.insert("XDG_CACHE_HOME", root + "/cache");
    return env;
}

// ---- the floors and the start-up, other processes -------------------------

QString sibling(const QString& name) {
    return QCoreApplication::applicationDirPath() + "/" + name;
}

// exec → the window's first picture on OPERATOR, `runs` times.
std::vector<double> execToVisible(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                                  std::optional<QColor> colour, int runs) {
    std::vector<double> figures;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        XProbe probe(operatorSpot);
        const QColor before = probe.sample().mean;
        const std::int64_t start = XProbe::now();
        process.start(program, args);
        const Cut shown = offThread<Cut>([&] { return follow(probe, start, colour, false); });
        (void)before;
        if (shown.arrived) figures.push_back(shown.picture);
        process.kill();
        process.waitForFinished(5000);
        spin(300);
    }
    return figures;
}

struct FloorFigures {
    std::vector<double> picture, moving;
};

// Clicks the floor program's button `cuts` times, resetting it between clicks.
FloorFigures floorCuts(const QStringList& args, int cuts, bool video) {
    FloorFigures figures;
    QProcess floor;
    floor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    floor.start(sibling("bench_floor"), args);
    QColor next(60, 60, 200);
    for (int cut = 0; cut < cuts; ++cut) {
        if (!floor.canReadLine() && !floor.waitForReadyRead(20000)) break;
        const QList<QByteArray> words = floor.readLine().trimmed().split(' ');
        if (words.value(0) != "ready") break;
        spin(video ? 700 : 150);
        const QPoint at(words.value(1).toInt(), words.value(2).toInt());
        const Cut shown = clickAndFollow(at, video ? videoColour : next, video);
        if (shown.arrived) figures.picture.push_back(shown.picture);
        if (shown.moving >= 0) figures.moving.push_back(shown.moving);
        next = next == QColor(60, 60, 200) ? QColor(200, 60, 60) : QColor(60, 60, 200);
        if (video) spin(300);
        floor.write("reset\n");
    }
    floor.closeWriteChannel();
    floor.kill();
    floor.waitForFinished(5000);
    return figures;
}

// ---- the application in this process -------------------------------------

struct Show {
    ShowRoot root;
    Desk& desk = root.desk();
    QList<Clip> clips;

    Clip clip(const QUrl& url) const {
        for (const Clip& c : desk.project().clips)
            if (c.url == url) return c;
        return {};
    }
    QPushButton* button(const char* name) const {
        for (QPushButton* b : root.window().findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (b->isVisible() && b->isEnabled()) return b;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QPushButton* b : top->findChildren<QPushButton*>(QString::fromLatin1(name)))
                if (b->isVisible() && b->isEnabled()) return b;
        return nullptr;
    }
    bool project() {
        for (const ProjectorDisplay& display : desk.projectorTargets.get())
            if (display.identity == QLatin1String("GUEST")) desk.startProjection(display);
        return waitFor([&] { return !desk.preparingScreen && desk.output; }, 15000);
    }

    // A card chosen in standby mode: on standby, its material ready, then the
    // operator's pause before the cut.
    void standby(const Clip& clip, int pauseMs) {
        desk.chooseTarget(Target{.project = desk.project().id, .clip = clip});
        const Shelf shelf = clip.shelf();
        if (shelf == Shelf::slides) {
            QFuture<PreparedSlides> deck = desk.converted(clip.url);
            waitFor([&] { return deck.isFinished(); }, 60000);
        } else if (shelf == Shelf::web) {
            waitFor([&] {
                const QWebEngineView* view = WebPagePool::view(desk.webPages.pageFor(clip.id));
                const EnginePicture* picture = view ? EnginePicture::of(view) : nullptr;
                return view && (!picture || picture->painted() || view->page()->contentsSize().width() > 0);
            }, 20000);
        } else if (shelf == Shelf::video) {
            QFuture<MoviePtr> movie = desk.warmMovie(clip.url);
            waitFor([&] { return movie.isFinished(); }, 30000);
        } else {
            QFuture<PhotoPtr> photo = desk.photos.image(clip.url, false);
            waitFor([&] { return photo.isFinished(); }, 30000);
        }
        spin(pauseMs);
    }

    // 切到大屏 on what stands by; for a web page the check opens and "只投本页" is pressed.
    Cut cut(const Clip& clip, std::optional<QColor> colour, bool moving = false, int pauseMs = 400) {
        standby(clip, pauseMs);
        QPushButton* take = button("takeCut");
        if (!take) return {};
        if (clip.shelf() != Shelf::web) return clickAndFollow(centreOf(take), colour, moving);
        clickAndFollow(centreOf(take), std::nullopt, false, QRect(0, 0, 4, 4));  // the check opens
        QPushButton* confirm = nullptr;
        waitFor([&] { return (confirm = button("webCheckConfirm")) != nullptr; }, 10000);
        if (!confirm) return {};
        spin(800);  // the operator looks at the page
        return clickAndFollow(centreOf(confirm), colour, moving);
    }
};

struct Row {
    const char* figure;
    std::vector<double> now;
    std::vector<double> floor;
    const char* goal;
    int flashedCuts = -1, flashSamples = 0, cuts = 0;
};

void addCut(Row& row, const Cut& cut, bool moving = false) {
    const double figure = moving ? cut.moving : cut.picture;
    if (figure >= 0) row.now.push_back(figure);
    if (row.flashedCuts < 0) row.flashedCuts = 0;
    row.flashedCuts += cut.flashes > 0;
    row.flashSamples += cut.flashes;
    ++row.cuts;
}

void print(const Row& row) {
    const double now = median(row.now), floor = median(row.floor);
    std::printf("%-58s %9.1f %9.1f %7s  %-26s", row.figure, floor, now,
                floor > 0 && now > 0 ? qPrintable(QString::number(now / floor, 'f', 2)) : "-", row.goal);
    if (row.flashedCuts >= 0)
        std::printf(" flashes: %d of %d cuts (%d samples)", row.flashedCuts, row.cuts, row.flashSamples);
    std::printf("  [n=%zu]\n", row.now.size());
    std::fflush(stdout);
}

// A fresh process's first audible video cut, after a photo, the clip on standby for 3 s.
int freshAudibleCut(const Material& material) {
    Show show;
    show.root.window().show();
    if (!show.project()) return 1;
    show.cut(show.clip(material.photos[0]), photoColours[0]);
    const Cut cut = show.cut(show.clip(material.soundVideo), videoColour, true, 3000);
    std::printf("fresh %.1f %.1f %d\n", cut.picture, cut.moving, cut.flashes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool fresh = argc > 2 && QByteArray(argv[1]) == "--fresh-audible";
    const QString home = fresh ? QString::fromLocal8Bit(argv[2]) : QString();
    QTemporaryDir scratch;
    const QString root = fresh ? home : scratch.path();
    const QString showHome = root + "/show";
    qputenv("XDG_CONFIG_HOME", (showHome + "/config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (showHome + "/data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (showHome + "/cache").toLocal8Bit());
    ShowRoot::prepareProcess();
    QApplication app(argc, argv);
    ShowRoot::nameApplication(app);

    const QDir dir(root);
    Material material;
    if (fresh) {
        for (int i = 0; i < 4; ++i)
            material.photos << QUrl::fromLocalFile(dir.filePath(QStringLiteral("photo%1.jpg").arg(i)));
        material.soundVideo = QUrl::fromLocalFile(dir.filePath("sound.mp4"));
        return freshAudibleCut(material);
    }
    // bench_from_click [cuts] [parts...]: parts among start, photo, deck, web, video, fresh, memory (all by default).
    const QStringList args = QCoreApplication::arguments().mid(1);
    int cuts = 12;
    QSet<QString> parts;
    for (const QString& arg : args) {
        bool number = false;
        const int n = arg.toInt(&number);
        if (number)
            cuts = std::max(10, n);
        else
            parts << arg;
    }
    const auto wanted = [&](const char* part) { return parts.isEmpty() || parts.contains(QLatin1String(part)); };

    std::printf("load at start %.2f; preparing material in %s\n", loadAverage(), qPrintable(root));
    std::fflush(stdout);
    material = makeMaterial(dir);
    PageServer server;
    server.serve("/page", QStringLiteral("<html><body style='margin:0;background:%1;font:40px sans-serif'>"
                                         "<p style='margin:40px'>婚礼网页</p></body></html>")
                              .arg(webColour.name())
                              .toUtf8());
    QList<Clip> showClips;
    for (const QUrl& photo : material.photos) showClips << Clip{.url = photo, .section = Shelf::image};
    showClips << Clip{.url = material.silentVideo, .section = Shelf::video}
              << Clip{.url = material.soundVideo, .section = Shelf::video}
              << Clip{.url = material.video4k, .section = Shelf::video}
              << Clip{.url = material.deck, .section = Shelf::slides}
              << Clip{.url = server.url("/page"), .section = Shelf::web};
    writeLibrary(showHome + "/config", showClips);
    QList<Clip> many;
    for (const QUrl& photo : material.smallPhotos) many << Clip{.url = photo, .section = Shelf::album};
    writeLibrary(root + "/many/config", many);
    QDir().mkpath(root + "/empty/config");

    std::printf("\n%-58s %9s %9s %7s  %-26s\n", "figure (medians, ms)", "floor", "now", "ratio", "goal");
    std::fflush(stdout);
    // The floors, each a new process of bench_floor.
    const FloorFigures button = floorCuts({"button"}, cuts, false);
    FloorFigures silentFloor, soundFloor;
    if (wanted("video") || wanted("fresh") || wanted("web")) {
        silentFloor = floorCuts({"video", material.silentVideo.toLocalFile()}, cuts, true);
        soundFloor = floorCuts({"video-sound", material.soundVideo.toLocalFile()}, cuts, true);
    }

    if (wanted("start")) {
        const std::vector<double> bareWindow =
            execToVisible(sibling("bench_floor"), {"window"}, homeAt(root + "/empty"), QColor(40, 120, 200), 10);
        const QString program = sibling("../src/app/talvik-orvane");
        print({"exec → console visible, empty library", execToVisible(program, {}, homeAt(root + "/empty"), {}, 10),
               bareWindow, "-"});
        print({"exec → console visible, 500 clips", execToVisible(program, {}, homeAt(root + "/many"), {}, 10),
               bareWindow, "≤ 250 ms"});
    }

    if (wanted("fresh")) {
        // The first audible cut of fresh processes.
        Row firstPicture{"fresh process, first audible video: click → first picture", {}, silentFloor.picture,
                         "≤ floor + 5 ms"};
        Row firstMoving{"fresh process, first audible video: click → first moving", {}, soundFloor.moving,
                        "≤ later audible + 30 ms"};
        for (int run = 0; run < cuts; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {"--fresh-audible", root});
            child.waitForFinished(120000);
            for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
                if (line.startsWith("fresh ")) {
                    const QList<QByteArray> w = line.split(' ');
                    const Cut cut{.arrived = true,
                                  .picture = w[1].toDouble(),
                                  .moving = w[2].toDouble(),
                                  .flashes = w[3].toInt()};
                    addCut(firstPicture, cut);
                    addCut(firstMoving, cut, true);
                }
        }
        print(firstPicture);
        print(firstMoving);
    }

    Show show;
    show.root.window().show();
    if (!show.project()) {
        std::printf("the guest window did not open\n");
        return 1;
    }
    const Clip photoA = show.clip(material.photos[0]), photoB = show.clip(material.photos[1]);
    const Clip deck = show.clip(material.deck), web = show.clip(server.url("/page"));
    const Clip silent = show.clip(material.silentVideo), sound = show.clip(material.soundVideo);
    const Clip uhd = show.clip(material.video4k);

    if (wanted("photo")) {
        Row photo{"photo cut: 切到大屏 → new photo on GUEST", {}, button.picture, "≤ floor + 2 ms"};
        for (int i = 0; i < cuts; ++i) addCut(photo, show.cut(i % 2 ? photoA : photoB, photoColours[i % 2 ? 0 : 1]));
        print(photo);
    }

    if (wanted("deck")) {
        Row deckCut{"deck on standby: 切到大屏 → page 1 on GUEST", {}, button.picture, "≤ floor + 5 ms"};
        Row pageTurn{"live deck: 下一页/上一页 → the page on GUEST", {}, button.picture, "-"};
        for (int i = 0; i < cuts; ++i) {
            show.cut(photoA, photoColours[0]);
            addCut(deckCut, show.cut(deck, deckColours[0]));
        }
        for (int i = 0; i < cuts; ++i) {
            QPushButton* turn = show.button(i % 2 ? "slidePrevious" : "slideNext");
            if (!turn) break;
            spin(300);
            addCut(pageTurn, clickAndFollow(centreOf(turn), deckColours[i % 2 ? 0 : 1], false));
        }
        print(deckCut);
        print(pageTurn);
    }

    if (wanted("web")) {
        Row webCut{"web: \"只投本页\" → page on GUEST (photo → web)", {}, button.picture, "≤ 20 ms, 0 flashes"};
        Row webPhoto{"web page → photo: 切到大屏 → photo on GUEST", {}, button.picture, "0 flashes"};
        Row webVideo{"web page → video: 切到大屏 → first picture", {}, silentFloor.picture, "0 flashes"};
        const int pairs = std::max(cuts, 20);
        for (int i = 0; i < pairs; ++i) {
            addCut(webCut, show.cut(web, webColour));
            addCut(webPhoto, show.cut(i % 2 ? photoA : photoB, photoColours[i % 2 ? 0 : 1]));
        }
        print(webCut);
        print(webPhoto);
        for (int i = 0; i < pairs; ++i) {
            show.cut(web, webColour);
            addCut(webVideo, show.cut(silent, videoColour));
        }
        print(webVideo);
    }

    if (wanted("video")) {
        Row silentPicture{"silent video: 切到大屏 → first picture", {}, silentFloor.picture, "≤ floor + 5 ms"};
        Row silentMoving{"silent video: 切到大屏 → first moving frame", {}, silentFloor.moving, "≤ floor"};
        for (int i = 0; i < cuts; ++i) {
            show.cut(photoA, photoColours[0]);
            const Cut cut = show.cut(silent, videoColour, true, 2500);
            addCut(silentPicture, cut);
            addCut(silentMoving, cut, true);
        }
        print(silentPicture);
        print(silentMoving);
        Row soundPicture{"audible video, later cuts: 切到大屏 → first picture", {}, soundFloor.picture,
                         "≤ floor + 5 ms"};
        Row soundMoving{"audible video, later cuts: 切到大屏 → first moving", {}, soundFloor.moving, "-"};
        for (int i = 0; i < cuts + 1; ++i) {
            show.cut(photoA, photoColours[0]);
            const Cut cut = show.cut(sound, videoColour, true, 2500);
            if (i == 0) continue;  // the first audible cut of a process is the fresh rows' figure
            addCut(soundPicture, cut);
            addCut(soundMoving, cut, true);
        }
        print(soundPicture);
        print(soundMoving);
    }

    if (wanted("memory")) {
        // 20 cuts of 24 MP photos and 4K video, then 100 mixed cuts.
        for (int i = 0; i < 20; ++i)
            if (i % 2)
                show.cut(uhd, videoColour, false, 300);
            else
                show.cut(show.clip(material.photos[(i / 2) % 4]), photoColours[(i / 2) % 4], false, 300);
        spin(1000);
        const double after20 = residentMB();
        std::printf("%-58s %9s %9.0f %7s  %s\n", "RSS after 20 cuts of 24 MP photos and 4K video (MB)", "-",
                    after20, "-", "≤ 1024 MB");
        std::fflush(stdout);
        for (int i = 0; i < 100; ++i) {
            switch (i % 5) {
                case 0:
                    show.cut(show.clip(material.photos[(i / 5) % 4]), photoColours[(i / 5) % 4], false, 200);
                    break;
                case 1: show.cut(uhd, videoColour, false, 200); break;
                case 2: show.cut(deck, deckColours[0], false, 200); break;
                case 3: show.cut(web, webColour, false, 200); break;
                case 4: show.cut(sound, videoColour, false, 200); break;
            }
        }
        spin(1000);
        std::printf("%-58s %9s %9.0f %7s  %s\n", "RSS growth over 100 further mixed cuts (MB)", "-",
                    residentMB() - after20, "-", "< 50 MB");
    }
    std::printf("load at end %.2f\n", loadAverage());
    return 0;
}
