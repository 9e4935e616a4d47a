/*
 * Accepts connections, reads each request head without consuming it, and either answers over HTTP
 * or hands the socket to Qt's websocket handshake and then to the rooms. An entry in connections_
 * tracks the stage, from Head to Answered, or through Handshake to WebSocket. Each stage decides
 * who deletes the socket, while the budget counts it under its client's key. A direct peer is
 * counted on arrival, a loopback peer once its head is read.
 */
#include "RelayListener.h"

#include "ClientAddress.h"
#include "GuardedSocket.h"
#include "HttpHead.h"
#include "PageFiles.h"
#include "RelayClock.h"
#include "RelayLog.h"

#include <QWebSocket>

namespace {

constexpr char socketPath[] = "/pellora-remote/ws";

// Address and port together tell apart the live connections of one peer address; the same text is
// built from the QWebSocket later to find its socket again.
QString peerKey(const QHostAddress& address, quint16 port) {
    return address.toString() + QLatin1Char(' ') + QString::number(port);
}

}  // namespace

void RelayListener::Server::incomingConnection(qintptr descriptor) {
    // Every pending connection is therefore a GuardedSocket, which the static_cast in accept()
    // relies on.
    addPendingConnection(new GuardedSocket(descriptor, this));
}

RelayListener::RelayListener(const RelaySettings& settings, RelayClock& clock, QObject* parent)
    : QObject(parent),
      settings_(settings),
      clock_(clock),
      handshakes_(QStringLiteral("talvik-orvane-relay"), QWebSocketServer::NonSecureMode),
      rooms_(settings, clock),
      budget_(settings.connectionsPerClient) {
    // Qt takes milliseconds, so 10 seconds becomes 10000. This limit covers the handshake, while
    // expireHeads() covers the wait for a head.
    handshakes_.setHandshakeTimeout(int(settings.headSeconds * 1000));
    handshakes_.setMaxPendingConnections(1 << 20);
    // Qt's default queue holds 30 connections; this raises it to 1048576.
    server_.setMaxPendingConnections(1 << 20);
    connect(&server_, &QTcpServer::newConnection, this, &RelayListener::accept);
    connect(&handshakes_, &QWebSocketServer::newConnection, this, &RelayListener::adoptWebSocket);
    connect(&clock_, &RelayClock::beat, this, &RelayListener::expireHeads);
}

RelayListener::~RelayListener() {
    // The sockets close as the members below go: they must not call back into a listener half gone.
    for (GuardedSocket* socket : connections_.keys()) socket->disconnect(this);
}

bool RelayListener::listen(QString* error) {
    if (server_.listen(settings_.address, settings_.port)) return true;
    *error = server_.errorString();
    return false;
}

void RelayListener::accept() {
    while (QTcpSocket* next = server_.nextPendingConnection()) {
        auto* socket = static_cast<GuardedSocket*>(next);
        Connection connection;
        connection.since = clock_.now();
        connection.fromLoopback = socket->peerAddress().isLoopback();
        // Behind the proxy every peer is loopback; its client is known only from the head.
        if (!connection.fromLoopback) {
            connection.client = clientKey(socket->peerAddress());
            if (!admit(socket, connection)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
        }
        connections_.insert(socket, connection);
        // By now the socket is being destroyed, so its pointer serves only as a key. Giving back a
        // socket that was already displaced changes nothing, since the budget dropped it when it
        // was chosen.
        connect(socket, &QObject::destroyed, this, [this, socket] {
            const Connection gone = connections_.take(socket);
            if (!gone.client.isEmpty()) budget_.give(gone.client, socket);
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { closed(socket); });
        // Bytes that came before readyRead was connected would otherwise wait for the next
        // arrival.
        if (socket->bytesAvailable() > 0) readHead(socket);
    }
}

// Counts the connection against its client; false when the client holds all it may.
bool RelayListener::admit(GuardedSocket* socket, Connection& connection) {
    const ClientBudget::Admission admission = budget_.take(connection.client, socket);
    if (!admission.admitted) {
        RelayLog::line(QStringLiteral("refused a connection: a client holds %1").arg(settings_.connectionsPerClient));
        // An empty client marks the connection as uncounted, so its destruction gives nothing
        // back.
        connection.client.clear();
        return false;
    }
    if (admission.displaced) displace(admission.displaced);
    return true;
}

void RelayListener::readHead(GuardedSocket* socket) {
    auto it = connections_.find(socket);
    if (it == connections_.end() || it->stage != Connection::Stage::Head) return;
    // Peeking leaves the head in place for the websocket handshake to read again. The one extra
    // byte tells a head that just fits from one that is too long: with a limit of 100, 101 bytes
    // without an accepted end abort the connection.
    const QByteArray peeked = socket->peek(settings_.headBytes + 1);
    const qsizetype end = HttpHead::end(peeked);
    if (end < 0 || end > settings_.headBytes) {
        if (peeked.size() > settings_.headBytes) socket->abort();
        // An incomplete head within the limit waits here; the next readyRead looks at it again
        // from the start.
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
        // A missing or unparsable claim falls back to the peer's own address, so such connections
        // through the proxy share one budget.
        it->client = clientKey(
            !claimed.isEmpty() && real.setAddress(QString::fromLatin1(claimed)) ? real : socket->peerAddress());
        Connection& connection = *it;
        if (!admit(socket, connection)) {
            // Set before answering, so that later bytes do not make readHead() run again and
            // closed() knows to delete the socket.
            connection.stage = Connection::Stage::Answered;
            answer(socket, "HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
        it = connections_.find(socket);  // admitting may have displaced another connection
    }
    if (head->path == socketPath && head->asksForWebSocket()) {
        it->stage = Connection::Stage::Handshake;
        upgrade(socket, end);
        return;
    }
    it->stage = Connection::Stage::Answered;
    const PageFiles::Response response = PageFiles::respond(*head);
    // Path only: a query is never logged, and a fragment never reaches a server.
    RelayLog::line(QStringLiteral("%1 %2 %3")
                       .arg(QString::fromLatin1(head->method), QString::fromLatin1(head->path.left(80)),
                            QString::number(response.status)));
    answer(socket, response.bytes);
}

void RelayListener::upgrade(GuardedSocket* socket, qsizetype headBytes) {
    const QString key = peerKey(socket->peerAddress(), socket->peerPort());
    // Registered before the handshake starts, because adoptWebSocket() finds the socket through
    // this map.
    upgrading_.insert(key, socket);
    connect(socket, &QObject::destroyed, this, [this, key, socket] {
        // The same address and port may already belong to a newer socket, whose entry must stay.
        if (upgrading_.value(key) == socket) upgrading_.remove(key);
    });
    // Must precede the handover: frames that arrived right behind the head are checked here,
    // before the websocket layer reads them.
    socket->watchFrames(headBytes);
    handshakes_.handleConnection(socket);
}

void RelayListener::adoptWebSocket() {
    while (QWebSocket* webSocket = handshakes_.nextPendingConnection()) {
        GuardedSocket* socket = upgrading_.take(peerKey(webSocket->peerAddress(), webSocket->peerPort()));
        auto it = connections_.find(socket);
        // The network socket may have gone while its QWebSocket was queued; such a websocket is
        // dropped.
        if (!socket || it == connections_.end()) {
            webSocket->abort();
            webSocket->deleteLater();
            continue;
        }
        it->socket = webSocket;
        it->stage = Connection::Stage::WebSocket;
        const QString client = it->client;
        QPointer<GuardedSocket> network(socket);
        RelayRooms::Adoption adoption;
        adoption.client = client;
        adoption.network = network;
        // Runs once the hello is accepted by the rooms: the socket leaves the silent list, and if
        // the client is over budget its oldest silent socket is closed.
        adoption.greeted = [this, client, socket] {
            if (ClientBudget::Socket victim = budget_.greeted(client, socket)) displace(victim);
        };
        // The connection's place in the budget is given back when it is destroyed.
        adoption.release = [network] {
            // The QPointer turns null if the socket was destroyed first, so a late release does
            // nothing.
            if (network) network->deleteLater();
        };
        rooms_.adopt(webSocket, std::move(adoption));
    }
}

// A websocket's connection goes with it (see adoptWebSocket()), one in the handshake with the
// handshake's end, which Qt's websocket server owns; the others go when closed.
void RelayListener::closed(GuardedSocket* socket) {
    auto it = connections_.find(socket);
    if (it == connections_.end()) return;
    if (it->stage == Connection::Stage::Head || it->stage == Connection::Stage::Answered) {
        socket->deleteLater();
    } else if (it->stage == Connection::Stage::Handshake && !it->client.isEmpty()) {
        // The place is returned now, as the socket's deletion is left to Qt's server. Clearing the
        // client keeps the destroyed handler from returning it twice.
        budget_.give(it->client, socket);
        it->client.clear();
    }
}

void RelayListener::displace(ClientBudget::Socket victim) {
    auto* socket = static_cast<GuardedSocket*>(const_cast<void*>(victim));
    auto it = connections_.find(socket);
    if (it == connections_.end()) return;
    RelayLog::line(QStringLiteral("a socket without its hello made room for a newer one of its client"));
    // Once a websocket exists the rooms know it and must do the closing; before that the raw
    // connection is simply aborted.
    if (it->socket)
        rooms_.displace(it->socket);
    else
        socket->abort();
}

void RelayListener::answer(GuardedSocket* socket, const QByteArray& response) {
    // The write has to come first: disconnectFromHost() lets pending bytes drain, but
    // GuardedSocket discards what is written after it.
    socket->write(response);
    socket->disconnectFromHost();
}

void RelayListener::expireHeads() {
    const double at = clock_.now();
    // Late sockets are gathered first, so nothing that aborting sets off can change the map while
    // it is being walked.
    QList<GuardedSocket*> late;
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it)
        if (it->stage == Connection::Stage::Head && at - it->since > settings_.headSeconds) late.append(it.key());
    for (GuardedSocket* socket : late) socket->abort();
}
