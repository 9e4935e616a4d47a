#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTest>
#include <QUuid>
#include <QWebSocket>

#include <memory>

// A scripted relay peer: a websocket that keeps every frame it receives and how it was closed.
class RelayPeer : public QObject {
public:
    explicit RelayPeer(const QUrl& url, const QByteArray& realIp = {}) {
        socket_.setMaxAllowedIncomingMessageSize(1 << 24);
        connect(&socket_, &QWebSocket::textMessageReceived, this, [this](const QString& frame) { frames.append(frame); });
        connect(&socket_, &QWebSocket::disconnected, this, [this] {
            closed = true;
            closeCode = socket_.closeCode();
        });
        QNetworkRequest request(url);
        if (!realIp.isEmpty()) request.setRawHeader("X-Real-IP", realIp);
        socket_.open(request);
    }

    bool waitConnected() {
        return QTest::qWaitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState || closed; }, 5000) &&
               !closed;
    }
    void send(const QString& frame) { socket_.sendTextMessage(frame); }
    void sendJson(const QJsonObject& object) {
        send(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }
    void sendBinary(const QByteArray& data) { socket_.sendBinaryMessage(data); }
    void close() { socket_.close(); }
    void abort() { socket_.abort(); }

    bool waitFrames(int count, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return frames.size() >= count; }, timeoutMs);
    }
    bool waitClosed(int timeoutMs = 5000) {
        return QTest::qWaitFor([this] { return closed; }, timeoutMs);
    }
    // The next relay op after `from`, as a JSON object; empty when none came in time.
    QJsonObject op(int index, int timeoutMs = 5000) {
        if (!waitFrames(index + 1, timeoutMs)) return {};
        return QJsonDocument::fromJson(frames.at(index).toUtf8()).object();
    }
    QString opName(int index) { return op(index).value(QLatin1String("op")).toString(); }

    QStringList frames;
    bool closed = false;
    int closeCode = 0;

private:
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
inline std::unique_ptr<RelayPeer> joined(const QUrl& url, const QJsonObject& hello) {
    auto peer = std::make_unique<RelayPeer>(url);
    if (peer->waitConnected()) peer->sendJson(hello);
    return peer;
}
