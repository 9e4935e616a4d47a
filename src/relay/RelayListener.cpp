#include "RelayListener.h"

#include "HttpHead.h"
#include "PageFiles.h"
#include "RelayLog.h"

#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

namespace {

constexpr char socketPath[] = "/pellora-remote/ws";

QString peerKey(const QHostAddress& address, quint16 port) {
    return address.toString() + QLatin1Char(' ') + QString::number(port);
}

}  // namespace

RelayListener::RelayListener(const RelaySettings& settings, QObject* parent)
    : QObject(parent),
      settings_(settings),
      handshakes_(QStringLiteral("talvik-orvane-relay"), QWebSocketServer::NonSecureMode),
      rooms_(settings),
      budget_(settings.connectionsPerClient) {
    handshakes_.setHandshakeTimeout(int(settings.headSeconds * 1000));
    handshakes_.setMaxPendingConnections(1 << 20);
    server_.setMaxPendingConnections(1 << 20);
    connect(&server_, &QTcpServer::newConnection, this, &RelayListener::accept);
    connect(&handshakes_, &QWebSocketServer::newConnection, this, &RelayListener::adoptWebSocket);
}

bool RelayListener::listen(QString* error) {
    if (server_.listen(settings_.address, settings_.port)) return true;
    *error = server_.errorString();
    return false;
}

void RelayListener::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // Small state messages must not wait behind a picture for an acknowledgement (Nagle).
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Pending pending;
        pending.fromLoopback = socket->peerAddress().isLoopback();
        // Behind the proxy every peer is loopback; its client is known only from the head.
        if (!pending.fromLoopback) {
            pending.client = socket->peerAddress().toString();
            if (!budget_.take(pending.client)) {
                RelayLog::line(
                    QStringLiteral("refused a connection: a client holds %1").arg(settings_.connectionsPerClient));
                socket->abort();
                socket->deleteLater();
                continue;
            }
        }
        pending_.insert(socket, pending);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { finish(socket); });
        QTimer::singleShot(int(settings_.headSeconds * 1000), socket, [this, socket] {
            if (pending_.contains(socket)) socket->abort();
        });
        if (socket->bytesAvailable() > 0) readHead(socket);
    }
}

void RelayListener::readHead(QTcpSocket* socket) {
    auto it = pending_.find(socket);
    if (it == pending_.end()) return;
    const QByteArray peeked = socket->peek(settings_.headBytes + 1);
    const qsizetype end = HttpHead::end(peeked);
    if (end < 0 || end > settings_.headBytes) {
        if (peeked.size() > settings_.headBytes) socket->abort();
        return;
    }
    const auto head = HttpHead::parse(peeked.left(end));
    if (!head) {
        socket->abort();
        return;
    }
    if (it->client.isEmpty()) {
        // Only a loopback peer, the shipped proxy, may say who the client is.
        QHostAddress real;
        const QByteArray claimed = head->header("x-real-ip");
        it->client = !claimed.isEmpty() && real.setAddress(QString::fromLatin1(claimed))
                         ? real.toString()
                         : socket->peerAddress().toString();
        if (!budget_.take(it->client)) {
            it->client.clear();
            RelayLog::line(
                QStringLiteral("refused a connection: a client holds %1").arg(settings_.connectionsPerClient));
            answer(socket, "HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
    }
    if (head->path == socketPath && head->asksForWebSocket()) {
        upgrade(socket);
        return;
    }
    const PageFiles::Response response = PageFiles::respond(*head);
    // Path only: a query is never logged, and a fragment never reaches a server.
    RelayLog::line(QStringLiteral("%1 %2 %3")
                       .arg(QString::fromLatin1(head->method), QString::fromLatin1(head->path.left(80)),
                            QString::number(response.status)));
    answer(socket, response.bytes);
}

void RelayListener::upgrade(QTcpSocket* socket) {
    const Pending pending = pending_.take(socket);
    socket->disconnect(this);
    const QString key = peerKey(socket->peerAddress(), socket->peerPort());
    upgrading_.insert(key, pending.client);
    // A handshake that fails closes the socket before any websocket exists: return the budget then.
    connect(socket, &QTcpSocket::disconnected, this, [this, key] {
        if (upgrading_.contains(key)) budget_.give(upgrading_.take(key));
    });
    handshakes_.handleConnection(socket);
}

void RelayListener::adoptWebSocket() {
    while (QWebSocket* socket = handshakes_.nextPendingConnection()) {
        const QString key = peerKey(socket->peerAddress(), socket->peerPort());
        const QString client = upgrading_.take(key);
        rooms_.adopt(socket, [this, client] { budget_.give(client); });
    }
}

void RelayListener::answer(QTcpSocket* socket, const QByteArray& response) {
    socket->write(response);
    socket->disconnectFromHost();
}

void RelayListener::finish(QTcpSocket* socket) {
    auto it = pending_.find(socket);
    if (it == pending_.end()) return;
    if (!it->client.isEmpty()) budget_.give(it->client);
    pending_.erase(it);
    socket->deleteLater();
}
