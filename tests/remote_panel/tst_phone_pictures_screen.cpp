#include "console/ConsoleWindow.h"
#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/QtMediaPipeline.h"
#include "controller/SelectedProject.h"
#include "guest/ProjectionWindow.h"
#include "guest/Screenshot.h"
#include "platform/Preferences.h"
#include "platform/X11Displays.h"
#include "relay/HeadlessBrowser.h"
#include "relay/RelayProcess.h"
#include "remote/ScriptedPhone.h"
#include "slides/ScriptedFrames.h"
#include "slides/SlidePlayback.h"
#include "web/PageServer.h"
#include "web/SnapshotMirror.h"
#include "web/WebPagePool.h"
#include "web/WebTestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <memory>

namespace {

const QColor green(0, 192, 0), blue(0, 0, 255);
const QRect guestArea(1280, 0, 1920, 1080);  // where the session's GUEST monitor lies

// A counter in the middle of the page; every tap counts and turns the page blue, so the next
// picture differs from the last.
const QByteArray counterPage = R"(<html><body style="margin:0;background:#00c000">
<button id="b" style="position:fixed;left:25%;top:25%;width:50%;height:50%;font-size:60px"
 onclick="this.textContent=Number(this.textContent)+1;document.body.style.background='#0000ff'">0</button>
</body></html>)";

// The colour near the top left corner of a picture, where the page's background shows.
QColor corner(const QImage& picture) {
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 10, picture.height() / 10);
}

QImage decoded(const QJsonObject& picture) {
    return QImage::fromData(QByteArray::fromBase64(picture.value("body").toString().toLatin1()), "JPEG");
}

// The scripted phone as a picture-taking page would act: it pings every second with `vision` and the
// id of the picture it last took as shown, and opens the desk's frames as they come.
class PicturePhone {
  public:
    PicturePhone(const QUrl& relay, const PhoneRemote& remote) : phone_(relay, remote) {
        pinger_.setInterval(1000);
        QObject::connect(&pinger_, &QTimer::timeout, [this] { ping(); });
    }

    bool join() {
        if (!phone_.waitLinked() || !QTest::qWaitFor([&] { return !stamp().isEmpty(); }, 8000)) return false;
        ping();
        pinger_.start();
        return QTest::qWaitFor([&] { return state().value("type") == "state"; }, 8000);
    }

    const QList<QJsonObject>& messages() {
        for (; read_ < phone_.peer->frames.size(); ++read_) {
            const auto box = RemoteEnvelope::unframe(phone_.peer->frames.at(read_));
            if (!box) continue;
            const auto plain = RemoteEnvelope::open(
                phone_.key, RemoteEnvelope::authenticatedData(RemoteEnvelope::deskLabel, phone_.tag), *box);
            if (plain) opened_ << QJsonDocument::fromJson(*plain).object();
        }
        return opened_;
    }
    QString stamp() {
        for (auto it = messages().crbegin(); it != messages().crend(); ++it)
            if (it->contains("stamp")) return it->value("stamp").toString();
        return {};
    }
    QJsonObject state() {
        for (auto it = messages().crbegin(); it != messages().crend(); ++it)
            if (it->value("type") == "state") return *it;
        return {};
    }
    QJsonObject visual() { return state().value("visual").toObject(); }

    void ping() { send("ping", {{"vision", true}, {"seen", seen}}); }
    qint64 send(const QString& action, const QJsonObject& fields = {}) {
        QJsonObject request = ScriptedPhone::request(++seq_, stamp(), action);
        for (auto it = fields.begin(); it != fields.end(); ++it) request.insert(it.key(), it.value());
        phone_.peer->send(phone_.seal(request));
        return seq_;
    }
    // Sends a command and waits for the state message that answers it.
    QJsonObject answer(const QString& action, const QJsonObject& fields = {}) {
        const qint64 seq = send(action, fields);
        QJsonObject answered;
        (void)QTest::qWaitFor(
            [&] {
                for (const QJsonObject& message : messages())
                    if (message.value("type") == "state" && message.value("ack").toInteger() == seq) answered = message;
                return !answered.isEmpty();
            },
            8000);
        return answered;
    }
    // The next picture, after the `after`th message, of the scope the newest state shows; taken as
    // shown, which the next ping reports.
    QJsonObject picture(qsizetype after) {
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                const QList<QJsonObject>& all = messages();
                for (qsizetype i = after; i < all.size(); ++i)
                    if (all[i].value("type") == "picture" && all[i].value("scope") == visual().value("scope"))
                        found = all[i];
                return !found.isEmpty();
            },
            10000);
        if (!found.isEmpty()) {
            seen = found.value("id").toString();
            ping();
        }
        return found;
    }
    qsizetype count() { return messages().size(); }

    QString seen;

  private:
    ScriptedPhone phone_;
    QTimer pinger_;
    QList<QJsonObject> opened_;
    qsizetype read_ = 0;
    qint64 seq_ = 0;
};

}  // namespace

// The phone's pictures in the two-monitor session with the real relay, the real page pool and the
// console window on OPERATOR and the guest window on GUEST: the scripted phone previews a web clip,
// taps it and takes it from its pictures, taps a slide button on a slide's picture, and the real page
// in headless Chromium shows a picture and forwards a tap on it.
class PhonePicturesScreenTest : public QObject {
    Q_OBJECT

    QVariant pageValue(const QString& script) {
        auto result = std::make_shared<std::optional<QVariant>>();
        WebPagePool::view(desk->webPages.pageFor(counter.id))
            ->page()
            ->runJavaScript(script, [result](const QVariant& value) { *result = value; });
        (void)QTest::qWaitFor([&] { return result->has_value(); }, 5000);
        return result->value_or(QVariant());
    }
    QString counted() { return pageValue(QStringLiteral("document.getElementById('b').textContent")).toString(); }
    bool guestShows(QColor colour) {
        const QPoint inside = guestArea.topLeft() + QPoint(guestArea.width() / 10, guestArea.height() / 10);
        const bool shown =
            QTest::qWaitFor([&] { return near(screenshot(QRect(inside, QSize(1, 1))).pixelColor(0, 0), colour, 16); },
                            15000);
        if (!shown) qWarning() << "guest shows" << screenshot(QRect(inside, QSize(1, 1))).pixelColor(0, 0);
        return shown;
    }
    bool pair() {
        remote->start();
        return QTest::qWaitFor([&] { return !remote->qr().isNull(); }, 8000);
    }

  private slots:
    void initTestCase() {
        relay = std::make_unique<RelayProcess>();
        QVERIFY2(relay->port() != 0, qPrintable(relay->log()));
        server.serve("/counter", counterPage);
        auto pages = std::make_unique<WebPagePool>(profile, clock);
        WebPagePool* pool = pages.get();
        desk = std::make_unique<Desk>(DeskPlatform{
            .defaults = defaults,
            .clock = clock,
            .player = std::make_unique<MediaPlayer>(std::make_unique<QtMediaPipeline>(),
                                                    std::make_unique<QtMediaPipeline>(), clock),
            .sound = std::make_unique<FakeSoundOutputs>(),
            .webPages = std::move(pages),
            .webFeed = std::make_unique<SnapshotMirror>(clock),
            .slides = std::make_unique<FakeSlideDecks>(clock),
            .displays = std::make_unique<X11Displays>(),
            .dialogs = {},
            .makeRemote =
                [this](Desk& model) {
                    auto made = std::make_unique<PhoneRemote>(model, clock, defaults,
                                                              QStringLiteral("http://%1").arg(relay->origin()));
                    remote = made.get();
                    return made;
                },
            .makeOutput = [](Desk& model) { return std::make_unique<ProjectionWindow>(model); },
        });
        pool->followViewport(*desk);
        desk->phoneRemote();
        QVERIFY(remote);
        window = std::make_unique<ConsoleWindow>(*desk, remote);
        window->move(0, 0);
        window->resize(1160, 790);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QList<ProjectorDisplay> displays = desk->projectorTargets.get();
        const auto guest = std::find_if(displays.begin(), displays.end(),
                                        [](const ProjectorDisplay& d) { return d.identity == QLatin1String("GUEST"); });
        QVERIFY(guest != displays.end());
        desk->startProjection(*guest);
        QVERIFY(QTest::qWaitFor([&] { return desk->output && !desk->preparingScreen; }, 10000));
        counter = addToSelectedProject(*desk, Clip{.url = server.url("/counter"), .section = Shelf::web});
    }
    void cleanupTestCase() {
        window.reset();
        desk.reset();
    }

    // A button on a slide's picture, tapped where the phone saw it, turns the page.
    void slideButtonOnThePicture() {
        QVERIFY(pair());
        PicturePhone phone(relay->socketUrl(), *remote);
        QVERIFY(phone.join());
        const QList<SlidePlan> plans{
            SlidePlan{.base = 0, .buttons = {SlideButton{.id = "jump", .box = QRectF(0.5, 0.25, 0.25, 0.25), .page = 2}}},
            SlidePlan{.base = 1}, SlidePlan{.base = 2}};
        desk->interaction =
            std::make_shared<SlidePlayback>(std::make_shared<ScriptedFrames>(plans, clock), ScriptedFrames::frameOf(0), clock);

        const QJsonObject picture = phone.picture(phone.count());
        QVERIFY(!picture.isEmpty());
        QCOMPARE(phone.visual().value("kind").toString(), QStringLiteral("ppt"));
        QVERIFY(picture.value("scope").toString().endsWith("-0"));
        QCOMPARE(std::max(decoded(picture).width(), decoded(picture).height()), 1200);

        // Beside the button first: refused with the sentence, nothing turns.
        QJsonObject state = phone.answer("slideTap", {{"id", picture.value("id")}, {"x", 0.2}, {"y", 0.8}});
        QCOMPARE(state.value("error").toString(), QStringLiteral("这里没有可用按钮，可打开热点提示"));
        state = phone.answer("slideTap", {{"id", picture.value("id")}, {"x", 0.6}, {"y", 0.4}});
        QVERIFY2(!state.contains("error"), qPrintable(state.value("error").toString()));
        QVERIFY(QTest::qWaitFor([&] { return desk->interaction()->index() == 2; }, 8000));
        QVERIFY(QTest::qWaitFor([&] { return phone.state().value("page").toInt() == 3; }, 8000));
        const QJsonObject turned = phone.picture(phone.count());
        QVERIFY(turned.value("scope").toString().endsWith("-2"));

        desk->interaction = std::shared_ptr<SlidePlayback>();
        remote->stop();
    }

    // The phone previews the web clip (the computer's web check opens on it), taps its button on the
    // picture and confirms the take: the page reaches GUEST.
    void webPreviewTapAndTake() {
        QVERIFY(pair());
        PicturePhone phone(relay->socketUrl(), *remote);
        QVERIFY(phone.join());
        QJsonObject state = phone.answer("list", {{"id", "web"}, {"n", 0}});
        const QJsonArray rows = state.value("list").toObject().value("rows").toArray();
        QCOMPARE(rows.size(), 1);
        state = phone.answer("queue", {{"id", rows[0].toObject().value("id")}});
        QVERIFY2(!state.contains("error"), qPrintable(state.value("error").toString()));
        QVERIFY(QTest::qWaitFor([&] { return window->findChild<QWidget*>("webCheck"); }, 8000));
        QVERIFY(remote->preview());

        const QJsonObject first = phone.picture(phone.count());
        QVERIFY(!first.isEmpty());
        QCOMPARE(phone.visual().value("kind").toString(), QStringLiteral("web"));
        QVERIFY(phone.visual().value("label").toString().startsWith(QStringLiteral("预览 · ")));
        QVERIFY(near(corner(decoded(first)), green, 24));
        QCOMPARE(counted(), QStringLiteral("0"));

        state = phone.answer("webTap", {{"id", first.value("id")}, {"x", 0.5}, {"y", 0.5}});
        QVERIFY2(!state.contains("error"), qPrintable(state.value("error").toString()));
        QVERIFY(QTest::qWaitFor([&] { return counted() == QStringLiteral("1"); }, 5000));
        // The same picture is spent: the desk forgot it with the tap.
        state = phone.answer("webTap", {{"id", first.value("id")}, {"x", 0.5}, {"y", 0.5}});
        QCOMPARE(state.value("error").toString(), QStringLiteral("网页已变，请等画面更新再点"));

        QJsonObject next;
        QVERIFY(QTest::qWaitFor(
            [&] {
                next = phone.picture(phone.count());
                return near(corner(decoded(next)), blue, 24);
            },
            15000));
        QVERIFY(next.value("id") != first.value("id"));
        QVERIFY(next.value("body") != first.value("body"));

        // The take names the grant the stage card carries, on the picture just reported as seen.
        QVERIFY(QTest::qWaitFor([&] { return remote->seen == phone.seen; }, 5000));
        const QJsonObject stage = phone.state().value("stage").toObject();
        QVERIFY(stage.value("name").toString().startsWith(QStringLiteral("核对后切出 · ")));
        QCOMPARE(stage.value("id").toString(), phone.visual().value("scope").toString().left(36));
        state = phone.answer("take", {{"id", stage.value("id")}});
        QVERIFY2(!state.contains("error"), qPrintable(state.value("error").toString()));
        QVERIFY(QTest::qWaitFor([&] { return desk->liveID.get() == counter.id && desk->webAllowed; }, 20000));
        QVERIFY(guestShows(blue));
        QVERIFY(QTest::qWaitFor([&] { return !window->findChild<QWidget*>("webCheck"); }, 5000));
        remote->stop();
    }

    // The real page shows the live page's picture and forwards a tap on it.
    void realPageShowsAndTaps() {
        QVERIFY(desk->liveID.get() == counter.id);
        QVERIFY(pair());
        HeadlessBrowser browser;
        QVERIFY2(browser.started(), qPrintable(browser.startError()));
        browser.emulatePhone(390, 844);
        QVERIFY(browser.load(QUrl(remote->pairingURL()), QStringLiteral("!!window.orvaneChannel")));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return browser.evaluate(QStringLiteral("!!orvanePictures.shown && pictureImage.complete &&"
                                                       " pictureImage.naturalWidth === 1200")) == QJsonValue(true);
            },
            15000));
        QCOMPARE(browser.evaluate(QStringLiteral("pictureLabel.textContent")).toString(), QStringLiteral("在播 · 网页"));
        QVERIFY(QTest::qWaitFor([&] { return remote->seen == browser.evaluate("orvanePictures.shown.id").toString(); },
                                5000));

        // The screenshot: the picture's corner is the page's blue, its middle the button.
        const QJsonObject box =
            browser.evaluate(QStringLiteral("(() => { pictureImage.scrollIntoView({block: 'center'});"
                                            " const r = pictureImage.getBoundingClientRect();"
                                            " return {x: r.x, y: r.y, w: r.width, h: r.height}; })()"))
                .toObject();
        QVERIFY(box.value("w").toDouble() > 100);
        const QImage shot = QImage::fromData(browser.screenshot(), "PNG");
        QVERIFY(!shot.isNull());
        const double scale = shot.width() / 390.0;
        const auto at = [&](double fx, double fy) {
            return shot.pixelColor(int((box.value("x").toDouble() + fx * box.value("w").toDouble()) * scale),
                                   int((box.value("y").toDouble() + fy * box.value("h").toDouble()) * scale));
        };
        QVERIFY2(near(at(0.1, 0.1), blue, 32), qPrintable(at(0.1, 0.1).name()));
        QVERIFY2(!near(at(0.5, 0.5), blue, 32), qPrintable(at(0.5, 0.5).name()));
        QFile file(QDir::current().filePath(QStringLiteral("phone-picture.png")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(browser.screenshot()) > 0);

        const QString before = counted();
        QVERIFY(browser.tap(QStringLiteral("#pictureImage")));
        QVERIFY(QTest::qWaitFor([&] { return counted() == QString::number(before.toInt() + 1); }, 8000));
        QVERIFY(QTest::qWaitFor(
            [&] { return browser.evaluate(QStringLiteral("feedback.textContent")).toString() == QStringLiteral("已送达"); },
            5000));
        remote->stop();
    }

  private:
    QWebEngineProfile profile;
    SystemClock clock;
    MemoryPreferences defaults;
    PageServer server;
    std::unique_ptr<RelayProcess> relay;
    std::unique_ptr<Desk> desk;
    PhoneRemote* remote = nullptr;  // the controller owns it
    std::unique_ptr<ConsoleWindow> window;
    Clip counter;
};

WEB_TEST_MAIN(PhonePicturesScreenTest)
#include "tst_phone_pictures_screen.moc"
