#pragma once

#include "ClientBudget.h"
#include "RelayRooms.h"
#include "RelaySettings.h"

#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QWebSocketServer>

class QTcpSocket;

// The relay's one port. Each connection's request head is peeked at (at most 8 KiB, within 10 s):
// "GET /pellora-remote/ws" with an Upgrade goes on to the websocket handshake and the rooms, a GET or
// HEAD under "/orvane-remote/" gets the phone page, anything else 404.
class RelayListener : public QObject {
    Q_OBJECT
  public:
    explicit RelayListener(const RelaySettings& settings, QObject* parent = nullptr);

    bool listen(QString* error);
    QHostAddress address() const { return server_.serverAddress(); }
    quint16 port() const { return server_.serverPort(); }

  private:
    struct Pending {
        QString client;  // counted against the client's budget once known
        bool fromLoopback = false;
    };

    void accept();
    void readHead(QTcpSocket* socket);
    void upgrade(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& response);
    void finish(QTcpSocket* socket);
    void adoptWebSocket();

    RelaySettings settings_;
    QTcpServer server_;
    QWebSocketServer handshakes_;
    RelayRooms rooms_;
    ClientBudget budget_;
    QHash<QTcpSocket*, Pending> pending_;
    QHash<QString, QString> upgrading_;  // peer "address port" → client, during the handshake
};
