#pragma once

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QWebSocket>

#include <functional>
#include <memory>
#include <optional>

// A scripted relay peer: a websocket that keeps every frame it receives and how it was closed.
class RelayPeer : public QObject {
  public:
    explicit RelayPeer(const QUrl& url, const QByteArray& realIp = {},
                       const std::optional<QSslConfiguration>& tls = std::nullopt) {
        socket_.setMaxAllowedIncomingMessageSize(1 << 24);
        if (tls) socket_.setSslConfiguration(*tls);
        connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString& frame) {
            if (onFrame)
                onFrame(frame);
            else
                frames.append(frame);
        });
        connect(&socket_, &QWebSocket::pong, this, [this] { ++pongs; });
        connect(&socket_, &QWebSocket::disconnected, this, [this] {
            closed = true;
            closeCode = socket_.closeCode();
        });
        QNetworkRequest request(url);
        if (!realIp.isEmpty()) request.setRawHeader("X-Real-IP", realIp);
        socket_.open(request);
    }

    bool waitConnected() {
        return waitUntil([this] { return socket_.state() == QAbstractSocket::ConnectedState || closed; }, 5000) &&
               !closed;
    }
    void send(const QString& frame) { socket_.sendTextMessage(frame); }
    void sendJson(const QJsonObject& object) {
        send(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }
    void sendBinary(const QByteArray& data) { socket_.sendBinaryMessage(data); }
    void close() { socket_.close(); }
    // A websocket ping, answered once the relay has read it.
    bool ping() {
        const int before = pongs;
        socket_.ping();
        return waitUntil([&] { return pongs > before || closed; }, 5000) && !closed;
    }
    void abort() { socket_.abort(); }

    // Event-driven waits: QTest::qWaitFor sleeps in 10 ms steps, which would swamp a round trip.
    bool waitFrames(int count, int timeoutMs = 5000) {
        return waitUntil([&] { return frames.size() >= count; }, timeoutMs);
    }
    // How many relay messages with this op have come in so far.
    int ops(const QString& name) const {
        int count = 0;
        for (const QString& frame : frames)
            if (QJsonDocument::fromJson(frame.toUtf8()).object().value(QLatin1String("op")).toString() == name) ++count;
        return count;
    }
    // Waits for the `count`th relay message with this op.
    bool waitOp(const QString& name, int count = 1, int timeoutMs = 5000) {
        return waitUntil([&] { return ops(name) >= count; }, timeoutMs);
    }
    // The first frame, or the close that came in its place.
    bool waitAnswer(int timeoutMs = 5000) {
        return waitUntil([this] { return !frames.isEmpty() || closed; }, timeoutMs);
    }
    bool waitClosed(int timeoutMs = 5000) {
        return waitUntil([this] { return closed; }, timeoutMs);
    }
    // Received frame `index` as a JSON object; empty when it did not come in time.
    QJsonObject op(int index, int timeoutMs = 5000) {
        if (!waitFrames(index + 1, timeoutMs)) return {};
        return QJsonDocument::fromJson(frames.at(index).toUtf8()).object();
    }
    QString opName(int index, int timeoutMs = 5000) {
        return op(index, timeoutMs).value(QLatin1String("op")).toString();
    }

    QStringList frames;
    std::function<void(const QString&)> onFrame;  // when set, frames go here and are not kept
    bool closed = false;
    int closeCode = 0;
    int pongs = 0;

  private:
    template <typename Condition>
    bool waitUntil(Condition done, int timeoutMs) {
        if (done()) return true;
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto check = [&] {
            if (done()) loop.quit();
        };
        connect(&socket_, &QWebSocket::textMessageReceived, &loop, check, Qt::QueuedConnection);
        connect(&socket_, &QWebSocket::disconnected, &loop, check, Qt::QueuedConnection);
        connect(&socket_, &QWebSocket::pong, &loop, check, Qt::QueuedConnection);
        connect(&socket_, &QWebSocket::connected, &loop, check, Qt::QueuedConnection);
        timeout.start(timeoutMs);
        loop.exec();
        return done();
    }

    QWebSocket socket_;
};

// The three ids of a pairing, as the desk makes them.
struct Pairing {
    static QString newId() { return QUuid::createUuid().toString(QUuid::Id128); }
    QString room = newId();
    QString secret = newId();
    QString ticket = newId();

    QJsonObject hostHello(bool create) const {
        return {{"role", "host"}, {"room", room}, {"secret", secret}, {"join", ticket}, {"create", create}};
    }
    QJsonObject phoneHello(const QString& tab) const {
        return {{"role", "phone"}, {"room", room}, {"join", ticket}, {"tab", tab}};
    }
};

// A peer that has said its hello.
inline std::unique_ptr<RelayPeer> joined(const QUrl& url, const QJsonObject& hello,
                                         const std::optional<QSslConfiguration>& tls = std::nullopt,
                                         const QByteArray& realIp = {}) {
    auto peer = std::make_unique<RelayPeer>(url, realIp, tls);
    if (peer->waitConnected()) peer->sendJson(hello);
    return peer;
}
