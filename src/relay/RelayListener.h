#pragma once

#include "ClientBudget.h"
#include "RelayRooms.h"
#include "RelaySettings.h"

#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QWebSocketServer>

class GuardedSocket;
class RelayClock;

// The relay's one port. Each connection's request head is peeked at (at most 8 KiB, within 10 s):
// "GET /pellora-remote/ws" with an Upgrade goes on to the websocket handshake and the rooms, a GET or
// HEAD under "/orvane-remote/" gets the phone page, anything else 404. Every connection counts
// against its client's budget from the moment its client is known until it closes.
class RelayListener : public QObject {
    Q_OBJECT
  public:
    RelayListener(const RelaySettings& settings, RelayClock& clock, QObject* parent = nullptr);
    ~RelayListener() override;

    bool listen(QString* error);
    QHostAddress address() const { return server_.serverAddress(); }
    quint16 port() const { return server_.serverPort(); }
    const RelayRooms& rooms() const { return rooms_; }
    const ClientBudget& budget() const { return budget_; }

  private:
    // Makes every accepted connection a GuardedSocket, which reads the client's frame headers.
    class Server final : public QTcpServer {
      protected:
        void incomingConnection(qintptr descriptor) override;
    };
    struct Connection {
        QString client;  // empty until known: behind the proxy, from the request head
        bool fromLoopback = false;
        double since = 0;
        enum class Stage { Head, Answered, Handshake, WebSocket } stage = Stage::Head;
        QWebSocket* socket = nullptr;  // once the handshake is done
    };

    void accept();
    bool admit(GuardedSocket* socket, Connection& connection);
    void readHead(GuardedSocket* socket);
    void upgrade(GuardedSocket* socket, qsizetype headBytes);
    void answer(GuardedSocket* socket, const QByteArray& response);
    void adoptWebSocket();
    void closed(GuardedSocket* socket);
    void displace(ClientBudget::Socket socket);
    void expireHeads();

    RelaySettings settings_;
    RelayClock& clock_;
    Server server_;
    QWebSocketServer handshakes_;
    RelayRooms rooms_;
    ClientBudget budget_;
    QHash<GuardedSocket*, Connection> connections_;  // every open connection
    QHash<QString, GuardedSocket*> upgrading_;       // peer "address port" → its connection, in the handshake
};
