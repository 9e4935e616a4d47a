#pragma once

#include "../web/PageServer.h"
#include "controller/DeskFakes.h"
#include "controller/FakeGuestOutput.h"
#include "controller/FakeMediaPipeline.h"
#include "controller/SelectedProject.h"
#include "platform/FakeDisplays.h"
#include "platform/Preferences.h"
#include "relay/RelayProcess.h"
#include "remote/ScriptedPhone.h"
#include "remote/UuidText.h"
#include "web/WebPagePool.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWebSocket>

#include <memory>

// The controller over the real web page pool, its phone remote paired through the real relay on
// loopback with a scripted phone that asks for pictures, on the manual clock from zero. Pages come
// from a loopback server and are shown the way a surface shows them: in a proxy of a shown scene
// view, 800 x 450 points. Everything the tests see goes through the phone's messages.
struct WebPhoneRig {
    static constexpr int patienceMs = ScriptedPhone::patienceMs;

    WebPhoneRig() {
        profile.settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        auto pages = std::make_unique<WebPagePool>(profile, clock);
        pool = pages.get();
        desk = std::make_unique<Desk>(DeskPlatform{
            .defaults = defaults,
            .clock = clock,
            .motion = motion,
            .player = std::make_unique<MediaPlayer>(std::make_unique<FakeMediaPipeline>(),
                                                    std::make_unique<FakeMediaPipeline>(), clock),
            .sound = std::make_unique<FakeSoundOutputs>(),
            .webPages = std::move(pages),
            .webFeed = std::make_unique<FakeWebFeed>(),
            .slides = std::make_unique<FakeSlideDecks>(clock),
            .displays = std::make_unique<FakeDisplays>(),
            .dialogs = {},
            .makeRemote = [this](Desk& model) -> std::unique_ptr<DeskRemote> {
                auto made = std::make_unique<PhoneRemote>(model, clock, defaults,
                                                          QStringLiteral("http://%1").arg(relay.origin()));
                remote = made.get();
                return made;
            },
            .makeOutput = [this](Desk&) { return std::make_unique<FakeGuestOutput>(guest); },
        });
        desk->phoneRemote();
        screen.resize(820, 470);
        screen.show();
    }
    ~WebPhoneRig() {
        // The pool owns its views: hand them back before the scene goes, and let the pool's
        // deferred deletions run while the profile still stands.
        for (QGraphicsProxyWidget* proxy : proxies) proxy->setWidget(nullptr);
        desk.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Pairs and links the phone, whose first ping asks for pictures.
    bool pair() {
        remote->start();
        if (!QTest::qWaitFor([&] { return !remote->qr().isNull(); }, patienceMs)) return false;
        phone = std::make_unique<ScriptedPhone>(relay.socketUrl(), *remote);
        return phone->waitLinked() && phone->waitMessages(1) && ping() && remote->live && remote->wantsWebClient;
    }

    // A web clip of the selected project serving `html`, its page loaded and shown, then put live
    // and allowed on the guest screen, as a take leaves it.
    Clip goLive(const QString& path, const QByteArray& html) {
        const Clip site = addSite(path, html);
        if (!show(pool->page(site))) qWarning() << "the live page did not load";
        desk->liveProjectID = desk->project().id;
        desk->liveID = site.id;
        desk->webAllowed = true;
        pool->resume(site.id, false);  // the live clip's page, which may open the guests' pop-ups
        return site;
    }
    Clip addSite(const QString& path, const QByteArray& html) {
        server.serve(path, html);
        return addToSelectedProject(*desk, Clip{.url = server.url(path), .section = Shelf::web});
    }
    // Shows a page of the pool and waits until it is loaded and painted at its size.
    bool show(QObject* page) {
        QWebEngineView* view = WebPagePool::view(page);
        view->resize(800, 450);
        if (!QTest::qWaitFor([&] { return pool->ready(page); }, patienceMs)) return false;
        proxies << scene.addWidget(view);
        view->show();
        return QTest::qWaitFor([&] { return eval(page, QStringLiteral("innerWidth")).toInt() == 800; }, patienceMs) &&
               QTest::qWaitFor([&] { return pool->ready(page); }, patienceMs);
    }
    QWebEngineView* page(const Clip& clip) const { return WebPagePool::view(pool->pageFor(clip.id)); }

    // A script's result in the page's own world.
    static QVariant eval(QObject* page, const QString& script) {
        auto result = std::make_shared<std::optional<QVariant>>();
        WebPagePool::view(page)->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
        (void)QTest::qWaitFor([&] { return result->has_value(); }, patienceMs);
        return result->value_or(QVariant());
    }

    // --- The phone's side ---------------------------------------------------------
    QList<QJsonObject> messages() const { return phone->messages(); }
    QList<QJsonObject> ofType(const QString& type, qsizetype from = 0) const {
        QList<QJsonObject> found;
        const QList<QJsonObject> all = messages();
        for (qsizetype i = from; i < all.size(); ++i)
            if (all[i].value("type").toString() == type) found << all[i];
        return found;
    }
    QJsonObject lastState() const {
        const QList<QJsonObject> states = ofType(QStringLiteral("state"));
        return states.isEmpty() ? QJsonObject() : states.last();
    }
    QJsonObject visual() const { return lastState().value("visual").toObject(); }
    QString stamp() const {
        const QList<QJsonObject> all = messages();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->contains("stamp")) return it->value("stamp").toString();
        return {};
    }
    QString grantScope() const { return uuidText(remote->grant); }

    // Sends a request on the latest stamp; returns once the desk has read it.
    bool send(const QString& action, const QJsonObject& fields = {}) {
        QJsonObject request = ScriptedPhone::request(++seq, stamp(), action);
        for (auto it = fields.begin(); it != fields.end(); ++it) request.insert(it.key(), it.value());
        QSignalSpy arrived(remote->socket.get(), &QWebSocket::textMessageReceived);
        phone->peer->send(phone->seal(request));
        return arrived.wait(patienceMs) || arrived.size() > 0;
    }
    // A ping asking for pictures and reporting `seen` as shown.
    bool ping(const QString& seen = {}) {
        QJsonObject fields{{"vision", true}};
        if (!seen.isEmpty()) fields.insert("seen", seen);
        const qsizetype before = messages().size();
        return send(QStringLiteral("ping"), fields) && phone->waitMessages(int(before) + 1);
    }
    // The state message that answers request `asked`; empty when none came.
    QJsonObject answerTo(qint64 asked, int waitMs = patienceMs) const {
        QJsonObject answered;
        (void)QTest::qWaitFor(
            [&] {
                for (const QJsonObject& message : messages())
                    if (message.value("type") == "state" && message.value("ack").toInteger() == asked)
                        answered = message;
                return !answered.isEmpty();
            },
            waitMs);
        return answered;
    }
    // Sends a command and returns the state message that answers it.
    QJsonObject command(const QString& action, const QJsonObject& fields = {}) {
        if (!send(action, fields)) return {};
        return answerTo(seq);
    }
    // One state tick; returns the state message it sends, once the phone has it.
    QJsonObject nextState() {
        const qsizetype before = messages().size();
        clock.advance(PhoneRemote::tickSeconds);
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                const QList<QJsonObject> states = ofType(QStringLiteral("state"), before);
                if (!states.isEmpty()) found = states.first();
                return !found.isEmpty();
            },
            patienceMs);
        return found;
    }
    // One state tick; returns the picture it brings, or nothing when the capture it started (if any)
    // ended without one. On a busy machine a capture takes long: its end is waited for, not timed,
    // and so is the tick's own message, which must not arrive after the tick as if it came later.
    QJsonObject tick() {
        const qsizetype before = messages().size();
        const QString sentBefore = remote->latest;
        clock.advance(PhoneRemote::tickSeconds);
        if (!QTest::qWaitFor([&] { return messages().size() > before || remote->link.isEmpty(); }, patienceMs))
            return {};
        if (!QTest::qWaitFor([&] { return !remote->capture; }, patienceMs)) return {};
        // A capture that ends with a picture names it `latest` as it sends it.
        if (remote->latest.isEmpty() || remote->latest == sentBefore) return {};
        return nextPicture(before);
    }
    // The first picture to reach the phone after message `after`; empty when none arrives.
    QJsonObject nextPicture(qsizetype after) const {
        QJsonObject found;
        (void)QTest::qWaitFor(
            [&] {
                const QList<QJsonObject> pictures = ofType(QStringLiteral("picture"), after);
                if (!pictures.isEmpty()) found = pictures.first();
                return !found.isEmpty();
            },
            patienceMs);
        return found;
    }
    // Ticks until a picture comes, reports it seen and returns it.
    QJsonObject seenPicture() {
        for (int i = 0; i < 8; ++i) {
            const QJsonObject picture = tick();
            if (picture.isEmpty()) continue;
            if (!ping(picture.value("id").toString())) return {};
            return picture;
        }
        return {};
    }
    // Waits until the remote has no capture running, so nothing more can arrive from it.
    bool settled() const {
        return QTest::qWaitFor([&] { return !remote->capture; }, patienceMs);
    }

    RelayProcess relay;
    QWebEngineProfile profile;  // off the record
    PageServer server;
    ManualClock clock{0};
    ManualMotionSetting motion;
    MemoryPreferences defaults;
    GuestOutputLog guest;
    WebPagePool* pool = nullptr;
    PhoneRemote* remote = nullptr;
    std::unique_ptr<Desk> desk;
    std::unique_ptr<ScriptedPhone> phone;
    QGraphicsScene scene;
    QGraphicsView screen{&scene};
    QList<QGraphicsProxyWidget*> proxies;
    qint64 seq = 0;
};
