#pragma once

#include "console/ConsoleWindow.h"
#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/SelectedProject.h"
#include "guest/WebDeskRig.h"
#include "platform/Preferences.h"
#include "relay/RelayProcess.h"
#include "remote/ScriptedPhone.h"
#include "web/PageServer.h"
#include "web/WebPagePool.h"

#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <memory>

// The controller as the application composes it on the session's two monitors: the real web page
// pool and mirror, the guest window on GUEST, the console window on OPERATOR and the controller's
// own phone remote on the real relay; pages are served on loopback. Needs the web engine prepared
// before the application object (WEB_TEST_MAIN).
struct PictureDesk {
    QWebEngineProfile profile;  // off the record
    SystemClock clock;
    MemoryPreferences defaults;
    PageServer server;
    RelayProcess relay;
    std::unique_ptr<Desk> desk;
    PhoneRemote* remote = nullptr;  // the controller owns it
    std::unique_ptr<ConsoleWindow> window;

    PictureDesk() {
        WebPagePool* pool = nullptr;
        desk = makeWebDesk(profile, clock, defaults, pool, [this](Desk& model) {
            auto made =
                std::make_unique<PhoneRemote>(model, clock, defaults, QStringLiteral("http://%1").arg(relay.origin()));
            remote = made.get();
            return made;
        });
        desk->phoneRemote();
        window = std::make_unique<ConsoleWindow>(*desk, remote);
        window->move(0, 0);
        window->resize(1160, 790);
        window->show();
    }
    ~PictureDesk() {
        window.reset();
        desk.reset();
    }

    // Opens the guest window on GUEST; false when the session has no such monitor.
    bool project() {
        const QList<ProjectorDisplay> displays = desk->projectorTargets.get();
        const auto guest = std::find_if(displays.begin(), displays.end(),
                                        [](const ProjectorDisplay& d) { return d.identity == QLatin1String("GUEST"); });
        if (guest == displays.end()) return false;
        desk->startProjection(*guest);
        return QTest::qWaitFor([&] { return desk->output && !desk->preparingScreen; }, 10000);
    }
    // Opens a pairing; true once its QR code stands.
    bool pair() {
        remote->start();
        return QTest::qWaitFor([&] { return !remote->qr().isNull(); }, 8000);
    }
    QVariant pageValue(const Clip& clip, const QString& script) {
        auto result = std::make_shared<std::optional<QVariant>>();
        WebPagePool::view(desk->webPages.pageFor(clip.id))
            ->page()
            ->runJavaScript(script, [result](const QVariant& value) { *result = value; });
        (void)QTest::qWaitFor([&] { return result->has_value(); }, 5000);
        return result->value_or(QVariant());
    }
};

// The scripted phone as a picture-taking page would act: it pings every second with `vision` and the
// id of the picture it last took as shown, and opens the desk's frames as they come.
class PicturePhone {
  public:
    PicturePhone(const QUrl& relay, const PhoneRemote& remote) : phone_(relay, remote) {
        pinger_.setInterval(1000);
        QObject::connect(&pinger_, &QTimer::timeout, [this] { ping(); });
    }

    bool join() {
        if (!phone_.waitLinked()) return false;
        phone_.peer->onFrame = [this](const QString& frame) {
            phone_.peer->frames << frame;
            arrivals_ << nowMs();
        };
        arrivals_.insert(0, phone_.peer->frames.size(), 0);
        if (!QTest::qWaitFor([&] { return !stamp().isEmpty(); }, 8000)) return false;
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
            if (!plain) continue;
            opened_ << QJsonDocument::fromJson(*plain).object();
            openedAt_ << arrivals_.value(read_);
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
        sentMs = nowMs();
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
    // When the message at `index` of `messages()` reached the phone, on `nowMs()`'s clock.
    double arrivedMs(qsizetype index) const { return openedAt_.value(index, -1); }
    static double nowMs() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

    QString seen;
    double sentMs = -1;  // when the last request went out

  private:
    ScriptedPhone phone_;
    QTimer pinger_;
    using Clock = std::chrono::steady_clock;
    QList<QJsonObject> opened_;
    QList<double> openedAt_;
    QList<double> arrivals_;  // of each frame in `peer->frames`
    qsizetype read_ = 0;
    qint64 seq_ = 0;
};
