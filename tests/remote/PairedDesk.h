#pragma once

#include "controller/DeskRig.h"
#include "relay/RelayProcess.h"
#include "remote/ScriptedPhone.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

#include <algorithm>

// Moves the clock in steps short of the relay's silence limit and lets the relay answer each ping
// the remote sends, so a long stretch of clock time keeps the relay connection healthy.
inline void advanceAlive(PhoneRemote& remote, ManualClock& clock, double seconds) {
    while (seconds > 1e-9) {
        const double step = std::min(seconds, 4.5);
        const double probed = remote.probed;
        QWebSocket* socket = remote.socket.get();
        std::unique_ptr<QSignalSpy> pong;
        if (socket) pong = std::make_unique<QSignalSpy>(socket, &QWebSocket::pong);
        clock.advance(step);
        seconds -= step;
        if (pong && remote.socket.get() == socket && remote.probed != probed && pong->isEmpty()) pong->wait(2000);
    }
}

// A desk paired through the real relay on loopback with a scripted phone, on the manual clock.
struct PairedDesk {
    explicit PairedDesk(RelayProcess& relay)
        : remote(*rig.desk, clock, rig.defaults, QStringLiteral("http://%1").arg(relay.origin())) {
        remote.start();
        ready = QTest::qWaitFor([&] { return !remote.qr().isNull() || !remote.active; }, 5000);
        phone = std::make_unique<ScriptedPhone>(relay.socketUrl(), remote);
        phone->waitLinked();
        phone->waitMessages(1);
    }

    // Sends a frame from the phone and returns once the desk has read it.
    bool deliver(const QString& frame) {
        QSignalSpy arrived(remote.socket.get(), &QWebSocket::textMessageReceived);
        phone->peer->send(frame);
        return arrived.wait(5000) || arrived.size() > 0;
    }
    // The first accepted request of the link: the phone is then online and live.
    bool goLive(qint64 seq = 5) {
        return deliver(phone->seal(ScriptedPhone::request(seq, phone->latestStamp()))) && remote.live &&
               phone->waitMessages(3);  // the hello, the pong and the first state message
    }
    // Sends a command and returns the state message that answers it; empty when none came.
    QJsonObject command(qint64 seq, const QString& stamp, const QString& action, const QJsonObject& fields = {}) {
        QJsonObject request = ScriptedPhone::request(seq, stamp, action);
        for (auto it = fields.begin(); it != fields.end(); ++it) request.insert(it.key(), it.value());
        if (!deliver(phone->seal(request))) return {};
        QJsonObject answered;
        const bool came = QTest::qWaitFor(
            [&] {
                for (const QJsonObject& message : phone->messages())
                    if (message.value("ack").toInteger() == seq) answered = message;
                return !answered.isEmpty();
            },
            5000);
        return came ? answered : QJsonObject();
    }

    DeskRig rig;
    ManualClock clock{0};  // from zero, so 1.8 s on it is exactly the stamp limit
    PhoneRemote remote;
    bool ready = false;
    std::unique_ptr<ScriptedPhone> phone;
};
