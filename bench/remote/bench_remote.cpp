// Times the phone's commands end to end in the headless session: the relay in its own process, the
// real controller with its guest window on GUEST, and the scripted phone in a third process (this
// program with --phone). All three read CLOCK_MONOTONIC, so a send in the phone and a paint in the
// desk are on one time line. Prints median, p95 and max of each figure:
//   the phone's ping to its pong, "black" sent to the guest surface's black paint and to the
//   answering state at the phone, "take" of a prepared photo to its first paint, and `push` on the
//   GUI thread with a 400-clip project, with and without a list page; then the real phone page in
//   Chromium at a phone's size: a tap on "黑屏" from the page's send time (its wall clock,
//   performance.timeOrigin + now()) to the guest surface's black paint (the desk's wall clock),
//   always over `pageRuns` taps.
// Then the phone's pictures, on the controller over the real web pool (`picturesMain`): a capture's
//   start to its "picture" handed to the channel, for a slide and for a web page pictured at 1200×675,
//   with the probe, snapshot (or slide render), encode and JPEG bytes apart; and a web tap from the
//   scripted phone (in this process) to the next picture's arrival at the phone. Goal: a web picture
//   in 100 ms or less, far inside the capture's 2 s limit.
// Usage: bench_remote [runs of the scripted phone's rows, 50]; with BENCH_TRACE set it prints every
// answer and the remote's status.
// The phone sends at most one frame per 60 ms: the relay drops phone frames beyond 20 a second.
#include "BenchFigures.h"
#include "guest/GuestRig.h"
#include "guest/PaintSpy.h"
#include "relay/HeadlessBrowser.h"
#include "relay/RelayPeer.h"
#include "relay/RelayProcess.h"
#include "remote/PhoneRemote.h"
#include "remote/RemoteEnvelope.h"
#include "remote/RemotePage.h"
#include "remote_panel/PictureDesk.h"
#include "slides/ScriptedFrames.h"
#include "slides/SlidePlayback.h"
#include "web/WebEngineStart.h"

#include <QApplication>
#include <QJsonArray>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTextStream>

#include <time.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr double phoneFrameGapMs = 60;
constexpr int pageRuns = 50;
constexpr int doubleTapGuardMs = 550;  // the page takes the same button again within 500 ms as one tap

double clockMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}
double monotonicMs() {
    return clockMs(CLOCK_MONOTONIC);
}
// The browser knows no CLOCK_MONOTONIC of ours: the page and the desk meet on the wall clock.
double wallMs() {
    return clockMs(CLOCK_REALTIME);
}

struct Figures {
    std::vector<double> values;
    void add(double value) { values.push_back(value); }
    void print(const char* name) const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double share) {
            return sorted.empty() ? -1.0 : sorted[std::min(sorted.size() - 1, size_t(share * sorted.size()))];
        };
        std::printf("%-44s median %7.2f ms  p95 %7.2f ms  max %7.2f ms  (%zu)\n", name, at(0.5), at(0.95),
                    sorted.empty() ? -1.0 : sorted.back(), sorted.size());
    }
};

// --- The phone's process ---------------------------------------------------------------------

// Reads the pairing fragment (room.ticket.key) from its first input line, joins the room, goes
// live with a ping, then runs one command per input line ("[+]action [id] [n]") on the stamp of the
// newest message and answers with "seq sentMs answeredMs stageId error" once the desk answered.
int phoneMain(const QUrl& relay) {
    QTextStream input(stdin);
    const QStringList pairing = input.readLine().split(QLatin1Char('.'));
    if (pairing.size() != 3) return 2;
    const QByteArray key = QByteArray::fromHex(pairing[2].toLatin1());
    auto peer =
        joined(relay, {{"role", "phone"}, {"room", pairing[0]}, {"join", pairing[1]}, {"tab", Pairing::newId()}});
    if (!peer->waitFrames(1)) return 3;
    const QString tag = QJsonDocument::fromJson(peer->frames.first().toUtf8()).object().value("tag").toString();

    QString stamp;
    int received = 0;
    QJsonObject answer;
    qint64 awaited = -1;
    double answeredAt = 0;
    peer->onFrame = [&](const QString& frame) {
        const double at = monotonicMs();
        const auto box = RemoteEnvelope::unframe(frame);
        if (!box) return;
        const auto plain =
            RemoteEnvelope::open(key, RemoteEnvelope::authenticatedData(RemoteEnvelope::deskLabel, tag), *box);
        if (!plain) return;
        const QJsonObject message = QJsonDocument::fromJson(*plain).object();
        if (message.contains("stamp")) stamp = message.value("stamp").toString();
        ++received;
        const bool answers = message.value("type") == QLatin1String("pong")
                                 ? message.value("seq").toInteger() == awaited
                                 : message.value("ack").toInteger() == awaited;
        if (awaited >= 0 && answers && answer.isEmpty()) {
            answer = message;
            answeredAt = at;
        }
    };
    qint64 seq = 0;
    double lastSent = 0;
    // A "+" before the action: wait for the next message and act on its stamp.
    const auto run = [&](QString action, const QString& id, const QString& n) {
        if (action.startsWith(QLatin1Char('+'))) {
            action.remove(0, 1);
            const int before = received;
            waitFor([&] { return received > before; }, 5000);
        }
        waitFor([&] { return !stamp.isEmpty(); }, 5000);
        QJsonObject request{{"seq", ++seq}, {"stamp", stamp}, {"action", action}};
        if (!id.isEmpty()) request.insert("id", id);
        if (!n.isEmpty()) request.insert("n", n.toLongLong());
        answer = {};
        awaited = seq;
        const auto box = RemoteEnvelope::seal(key, RemoteEnvelope::authenticatedData(RemoteEnvelope::phoneLabel, tag),
                                              QJsonDocument(request).toJson(QJsonDocument::Compact));
        // The relay forwards at most 20 phone frames a second and drops the rest.
        if (const double wait = lastSent + phoneFrameGapMs - monotonicMs(); wait > 0) spin(int(std::ceil(wait)));
        const double sentAt = lastSent = monotonicMs();
        peer->send(RemoteEnvelope::frame(*box));
        waitFor([&] { return !answer.isEmpty(); }, 5000);
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(seq)
            .arg(sentAt, 0, 'f', 4)
            .arg(answer.isEmpty() ? -1.0 : answeredAt, 0, 'f', 4)
            .arg(answer.value("stage").toObject().value("id").toString(QStringLiteral("-")))
            .arg(answer.value("error").toString(QStringLiteral("-")));
    };
    run(QStringLiteral("ping"), {}, {});
    QTextStream output(stdout);
    for (QString line = input.readLine(); !line.isNull(); line = input.readLine()) {
        const QStringList words = line.split(QLatin1Char(' '));
        output << run(words[0], words.value(1), words.value(2)) << Qt::endl;
    }
    return 0;
}

// --- The desk's process ----------------------------------------------------------------------

struct Answer {
    double sentAt = -1, answeredAt = -1;
    QString stage, error;
};

// The phone's process, driven line by line.
class PhoneProcess {
  public:
    PhoneProcess(const QUrl& relay, const QString& fragment) {
        process_.setProgram(QCoreApplication::applicationFilePath());
        process_.setArguments({QStringLiteral("--phone"), relay.toString()});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        process_.waitForStarted();
        // The key goes over the pipe, never on a command line others can read.
        process_.write(fragment.toLatin1() + '\n');
    }
    ~PhoneProcess() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) process_.kill();
    }
    // `then` runs once the line is written.
    Answer run(const QString& command, const std::function<void()>& then = {}) {
        process_.write(command.toUtf8() + '\n');
        process_.waitForBytesWritten();
        if (then) then();
        waitFor([&] { return process_.canReadLine(); }, 10000);
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        if (qEnvironmentVariableIsSet("BENCH_TRACE")) std::printf("%s -> %s\n", qPrintable(command), qPrintable(line));
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() < 5) return {};
        return {words[1].toDouble(), words[2].toDouble(), words[3], words.mid(4).join(QLatin1Char(' '))};
    }

  private:
    QProcess process_;
};

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
           std::abs(a.blue() - b.blue()) <= 12;
}

int deskMain(int runs) {
    RelayProcess relay;
    if (relay.port() == 0) {
        std::puts("the relay did not start");
        return 1;
    }
    Clip red, blue;
    GuestRig rig([&](GuestRig& r) {
        LibraryState stored = LibraryState::load(r.defaults);
        red = Clip{.url = r.photo("red.png", Qt::red)};
        blue = Clip{.url = r.photo("blue.png", Qt::blue)};
        stored.projects.front().clips << red << blue;
        if (stored.save(r.defaults)) std::puts("the library was not stored");
    });
    if (!rig.project() || !rig.cut(red)) {
        std::puts("no guest window: run inside the headless session");
        return 1;
    }
    PhoneRemote remote(*rig.desk, rig.clock, rig.defaults, QStringLiteral("http://%1").arg(relay.origin()));
    remote.start();
    if (!waitFor([&] { return !remote.qr().isNull(); }, 5000)) {
        std::puts("no pairing");
        return 1;
    }
    PhoneProcess phone(relay.socketUrl(), remote.pairingURL().section(QLatin1Char('#'), 1));
    if (!waitFor([&] { return remote.live; }, 5000)) {
        std::puts("the phone did not go live");
        return 1;
    }

    std::optional<QColor> awaitedColour;
    double paintedAt = -1, paintedWallAt = -1;
    PaintSpy spy(rig.window(), guestArea.center() - guestArea.topLeft(), [&](QColor colour) {
        if (awaitedColour && paintedAt < 0 && near(colour, *awaitedColour)) {
            paintedAt = monotonicMs();
            paintedWallAt = wallMs();
        }
    });
    const auto paintAfter = [&](const Answer& answer) {
        waitFor([&] { return paintedAt >= 0; }, 5000);
        awaitedColour.reset();
        return paintedAt >= 0 && answer.sentAt >= 0 ? paintedAt - answer.sentAt : -1;
    };
    const auto await = [&](QColor colour) {
        awaitedColour = colour;
        paintedAt = -1;
    };

    if (qEnvironmentVariableIsSet("BENCH_TRACE"))
        QObject::connect(&remote, &PhoneRemote::changed,
                         [&] { std::printf("status %s\n", qPrintable(remote.status())); });
    Figures ping, blackPaint, blackAnswer, takePaint;
    for (int i = 0; i < runs; ++i) {
        const Answer pong = phone.run(QStringLiteral("ping"));
        ping.add(pong.answeredAt - pong.sentAt);
    }
    for (int i = 0; i < runs; ++i) {
        await(Qt::black);
        const Answer black = phone.run(QStringLiteral("black"));
        blackPaint.add(paintAfter(black));
        blackAnswer.add(black.answeredAt - black.sentAt);
        await(Qt::red);
        phone.run(QStringLiteral("show"));
        paintAfter({});
        spin(20);
    }
    phone.run(QStringLiteral("list image 0"));
    const auto token = [](const Clip& clip) { return "c" + clip.id.toString(QUuid::WithoutBraces).toUpper(); };
    for (int i = 0; i < runs; ++i) {
        const Clip& to = i % 2 == 0 ? blue : red;
        // The phone acts on the state after the last cut, which the next push carries.
        const Answer queued = phone.run(QStringLiteral("+queue ") + token(to), [&] { remote.push(); });
        if (queued.stage == QLatin1String("-")) std::printf("queue refused: %s\n", qPrintable(queued.error));
        spin(300);  // the standby's photo is prepared
        await(i % 2 == 0 ? Qt::blue : Qt::red);
        const Answer taken = phone.run(QStringLiteral("take ") + queued.stage);
        if (taken.error != QLatin1String("-")) std::printf("take refused: %s\n", qPrintable(taken.error));
        takePaint.add(paintAfter(taken));
        waitFor([&] { return !rig.desk->taking(); }, 5000);
        spin(50);
    }

    // The push itself, over a project of 400 clips whose album shelf the phone browses.
    rig.desk->mutateProject([&](Project& project) {
        for (int n = 0; n < 398; ++n) project.clips << Clip{.url = red.url, .section = Shelf::album};
    });
    remote.category = QStringLiteral("album");
    remote.offset = 120;
    Figures pushPlain, pushList;
    remote.push();
    for (int i = 0; i < runs; ++i) pushPlain.add(timeMs([&] { remote.push(); }));
    for (int i = 0; i < runs; ++i) {
        remote.lastList.clear();
        pushList.add(timeMs([&] { remote.push(); }));
    }

    ping.print("ping to pong at the phone");
    blackPaint.print("\"black\" sent to the guest's black paint");
    blackAnswer.print("\"black\" sent to its state at the phone");
    takePaint.print("\"take\" of a prepared photo to its first paint");
    pushPlain.print("push, 400 clips, no list page");
    pushList.print("push, 400 clips, with a list page");

    // The real page, paired anew (the relay holds one phone per room).
    remote.stop();
    remote.start();
    HeadlessBrowser browser;
    if (!browser.started() || !waitFor([&] { return !remote.qr().isNull(); }, 5000)) {
        std::printf("no browser for the page: %s\n", qPrintable(browser.startError()));
        return 1;
    }
    browser.emulatePhone(390, 844);
    if (!browser.load(QUrl(remote.pairingURL()), QStringLiteral("!!window.orvaneChannel")) ||
        !waitFor([&] { return remote.live; }, 5000) ||
        !waitFor(
            [&] {
                return browser.evaluate(QStringLiteral("orvaneChannel.phase === 'connected' &&"
                                                       " !document.querySelector('footer').hidden")) == QJsonValue(true);
            },
            5000)) {
        std::puts("the page did not go live");
        return 1;
    }
    Figures pageBlack;
    const auto pageTap = [&](const char* button, QColor colour) {
        spin(doubleTapGuardMs);
        await(colour);
        const bool tapped = browser.tap(QString::fromLatin1(button));
        waitFor([&] { return paintedAt >= 0; }, 5000);
        if (qEnvironmentVariableIsSet("BENCH_TRACE"))
            std::printf("page %s tapped %d: %s\n", button, tapped,
                        qPrintable(browser.evaluate(QStringLiteral("orvaneChannel.status + ' | ' +"
                                                                   " document.getElementById('feedback').textContent"))
                                       .toString()));
        awaitedColour.reset();
        const double sentAt = browser.evaluate(QStringLiteral("orvaneCommands.sentAt")).toDouble();
        return paintedAt >= 0 ? paintedWallAt - sentAt : -1;
    };
    std::printf("page row: %d taps on \"黑屏\"\n", pageRuns);
    for (int i = 0; i < pageRuns; ++i) {
        pageBlack.add(pageTap("#black", Qt::black));
        pageTap("#show", Qt::red);
    }
    pageBlack.print("page: tap on \"黑屏\" to the guest's black paint");
    remote.stop();
    return 0;
}

// --- The phone's pictures --------------------------------------------------------------------

// A page of a wedding site: a gradient, headings, text and a counter button in the middle.
const QByteArray picturePage = R"(<html><head><style>
body{margin:0;height:100vh;background:linear-gradient(135deg,#f6d5c3,#7a4f6d);font:28px serif;color:#2b1b26}
h1{margin:40px 60px 10px;font-size:64px} p{margin:0 60px 14px;max-width:900px}
#b{position:fixed;left:35%;top:55%;width:30%;height:20%;font-size:48px;border-radius:18px}
</style></head><body><h1>林晓 &amp; 陈默</h1>
<p>欢迎来到我们的婚礼。晚宴六点开始，请在签到处领取您的座位卡，并在留言墙上写下祝福。</p>
<p>Welcome to our wedding. Dinner is served at six; please collect your seat card at the desk.</p>
<button id="b" onclick="this.textContent=Number(this.textContent)+1">0</button></body></html>)";

// A 1920×1080 slide with a photo-like gradient, boxes and text, so its JPEG is not trivially small.
QImage slidePicture() {
    QImage picture(1920, 1080, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 1920, 1080);
    sky.setColorAt(0, QColor(40, 60, 120));
    sky.setColorAt(1, QColor(230, 170, 140));
    painter.fillRect(picture.rect(), sky);
    for (int n = 0; n < 12; ++n)
        painter.fillRect(QRect(100 + n * 140, 700 - n * 30, 110, 200 + n * 30), QColor::fromHsv(n * 30, 160, 220));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("serif"), 72));
    painter.drawText(QRect(0, 120, 1920, 200), Qt::AlignCenter, QStringLiteral("我们的故事 · 2019—2026"));
    return picture;
}

void printBytes(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-44s median %7.0f B   max %7.0f B   (%zu)\n", name, values.empty() ? -1.0 : values[values.size() / 2],
                values.empty() ? -1.0 : values.back(), values.size());
}

// One capture from its start in `scheduleFrame` to the "picture" handed to the channel; -1 when no
// capture started or none was sent.
double captureMs(PhoneRemote& remote) {
    remote.invalidateFrames();
    const double start = PicturePhone::nowMs();
    remote.scheduleFrame();
    if (!remote.capture) return -1;
    if (!waitFor([&] { return !remote.latest.isEmpty(); }, 3000)) return -1;
    return PicturePhone::nowMs() - start;
}

double probeMs(QObject* view) {
    double answered = -1;
    QObject context;
    const double start = PicturePhone::nowMs();
    RemotePage::probe(view, std::nullopt, &context, [&](std::optional<QString>) { answered = PicturePhone::nowMs(); });
    waitFor([&] { return answered >= 0; }, 3000);
    return answered >= 0 ? answered - start : -1;
}

int picturesMain(int runs) {
    PictureDesk rig;
    rig.server.serve("/page", picturePage);
    if (rig.relay.port() == 0 || !rig.project()) {
        std::puts("pictures: no relay or no guest window: run inside the headless session");
        return 1;
    }
    Desk& desk = *rig.desk;
    PhoneRemote& remote = *rig.remote;
    if (!rig.pair()) {
        std::puts("pictures: no pairing");
        return 1;
    }
    PicturePhone phone(rig.relay.socketUrl(), remote);
    if (!phone.join()) {
        std::puts("pictures: the phone did not join");
        return 1;
    }

    // A slide: its render for the phone, the encoding, and the whole capture.
    desk.interaction = std::make_shared<SlidePlayback>(std::make_shared<ScriptedFrames>(1, rig.clock),
                                                       SlideFrame{slidePicture(), {}}, rig.clock);
    Figures slideRender, slideEncode, slideWhole;
    std::vector<double> slideBytes;
    for (int i = 0; i < runs; ++i) {
        QImage picture;
        slideRender.add(timeMs([&] { picture = desk.interaction()->phoneImage(); }));
        std::optional<QByteArray> jpeg;
        slideEncode.add(timeMs([&] { jpeg = RemotePage::encode(picture).result(); }));
        slideBytes.push_back(jpeg ? double(jpeg->size()) : -1);
        slideWhole.add(captureMs(remote));
    }
    desk.interaction = std::shared_ptr<SlidePlayback>();

    // The web page live on the guest screen, pictured from the view the console shows it in.
    const Clip page = addToSelectedProject(desk, Clip{.url = rig.server.url("/page"), .section = Shelf::web});
    desk.play(page, desk.project().id, PlayOptions{.approved = true});
    if (!waitFor([&] { return desk.liveID.get() == page.id && desk.webAllowed && !desk.taking; }, 20000) ||
        phone.picture(0).isEmpty() || !remote.web()) {
        std::puts("pictures: the live page was not pictured");
        return 1;
    }
    QObject* view = remote.web();
    const QSizeF bounds = RemotePage::bounds(view);
    Figures webProbe, webSnapshot, webEncode, webWhole, tapToPicture;
    std::vector<double> webBytes;
    QSize pictured;
    for (int i = 0; i < runs; ++i) {
        webProbe.add(probeMs(view));
        QImage picture;
        webSnapshot.add(timeMs([&] { picture = RemotePage::snapshot(view); }));
        pictured = picture.size();
        std::optional<QByteArray> jpeg;
        webEncode.add(timeMs([&] { jpeg = RemotePage::encode(picture).result(); }));
        webBytes.push_back(jpeg ? double(jpeg->size()) : -1);
        webWhole.add(captureMs(remote));
    }

    // A tap on the picture's button to the next picture at the phone.
    for (int i = 0; i < runs; ++i) {
        const QJsonObject shown = phone.picture(phone.count());
        if (shown.isEmpty()) continue;
        spin(70);  // the relay's pace for phone frames, after the ping that reported it seen
        const qsizetype before = phone.count();
        phone.send(QStringLiteral("webTap"), {{"id", shown.value("id")}, {"x", 0.5}, {"y", 0.65}});
        const double sentAt = phone.sentMs;
        qsizetype arrived = -1;
        waitFor(
            [&] {
                const QList<QJsonObject>& all = phone.messages();
                for (qsizetype n = before; n < all.size() && arrived < 0; ++n) {
                    if (all[n].value("type") == "state" && all[n].contains("error"))
                        std::printf("tap refused: %s\n", qPrintable(all[n].value("error").toString()));
                    if (all[n].value("type") == "picture") arrived = n;
                }
                return arrived >= 0;
            },
            5000);
        if (arrived >= 0) tapToPicture.add(phone.arrivedMs(arrived) - sentAt);
    }
    const QString clicks = rig.pageValue(page, QStringLiteral("document.getElementById('b').textContent")).toString();

    std::printf("\nphone pictures: slide 1920x1080 pictured at 1200 px; web view %gx%g pictured at %dx%d\n",
                bounds.width(), bounds.height(), pictured.width(), pictured.height());
    slideRender.print("slide: render for the phone");
    slideEncode.print("slide: JPEG encode");
    printBytes("slide: JPEG bytes", slideBytes);
    slideWhole.print("slide: capture start to \"picture\" sent");
    webProbe.print("web: page probe");
    webSnapshot.print("web: snapshot");
    webEncode.print("web: JPEG encode");
    printBytes("web: JPEG bytes", webBytes);
    webWhole.print("web: capture start to \"picture\" sent");
    tapToPicture.print("web: phone tap to the next picture at phone");
    std::printf("(goal: a web picture in <= 100 ms; the page counted %s taps)\n", qPrintable(clicks));
    remote.stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 3 && QByteArray(argv[1]) == "--phone") {
        QCoreApplication app(argc, argv);
        return phoneMain(QUrl(QString::fromLocal8Bit(argv[2])));
    }
    prepareWebEngine();
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 50;
    const int failed = deskMain(runs);
    return failed ? failed : picturesMain(runs);
}
