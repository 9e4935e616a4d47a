#pragma once

#include "RelaySettings.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QWebSocket;
struct RelayHello;

// The rooms: one desk (host) and at most one phone each, and every frame between them. A socket's
// first frame is its hello; after that, envelope frames ("!…") pass unchanged and in order to the
// other side, and the host's "end" closes the room. The close codes and the rest of the protocol are
// in README.md beside this file.
class RelayRooms : public QObject {
    Q_OBJECT
  public:
    explicit RelayRooms(const RelaySettings& settings, QObject* parent = nullptr);

    // Takes over an open websocket; `release` runs once the socket is gone.
    void adopt(QWebSocket* socket, std::function<void()> release);

  private:
    enum class Role { Unknown, Host, Phone, Leaving };
    struct Peer {
        Role role = Role::Unknown;
        QString room;
        QTimer* helloDeadline = nullptr;
        double windowStart = 0;
        int framesInWindow = 0;
        std::function<void()> release;
    };
    struct Room {
        QString secret;
        QString ticket;
        QWebSocket* host = nullptr;
        QWebSocket* phone = nullptr;
        QString phoneTab;
        double phoneHeard = 0;
        double created = 0;
        bool joined = false;
    };
    struct Counts {
        qint64 forwarded = 0;
        qint64 forwardedBytes = 0;
        qint64 dropped = 0;
        qint64 opened = 0;
        qint64 ended = 0;
    };

    double now() const { return clock_.elapsed() / 1000.0; }
    void received(QWebSocket* socket, const QString& frame);
    void greet(QWebSocket* socket, Peer& peer, const QString& frame);
    void hostHello(QWebSocket* socket, Peer& peer, const RelayHello& hello);
    void phoneHello(QWebSocket* socket, Peer& peer, const RelayHello& hello);
    void link(Room& room);
    void send(QWebSocket* socket, const QString& frame);
    void sendOp(QWebSocket* socket, const char* op, const QString& tag = QString());
    void dismiss(QWebSocket* socket, int code, const QString& reason);
    void gone(QWebSocket* socket);
    void endRoom(const QString& id, int phoneCode, int hostCode, const QString& why);
    void sweep();
    void logCounts();

    RelaySettings settings_;
    QElapsedTimer clock_;
    QHash<QWebSocket*, Peer> peers_;
    QHash<QString, Room> rooms_;
    Counts counts_;
    QTimer sweeper_;
    QTimer stats_;
};
