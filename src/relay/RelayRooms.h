#pragma once

#include "RelaySettings.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class GuardedSocket;
class QWebSocket;
class RelayClock;
struct RelayHello;

// The rooms: one desk (host) and at most one phone each, and every frame between them. A socket's
// first frame is its hello; after that, envelope frames ("!…") pass unchanged and in order to the
// other side, and the host's "end" closes the room. The close codes and the rest of the protocol are
// in README.md beside this file.
class RelayRooms : public QObject {
    Q_OBJECT
  public:
    RelayRooms(const RelaySettings& settings, RelayClock& clock, QObject* parent = nullptr);

    struct Adoption {
        QString client;                   // the key its rooms are counted under
        QPointer<GuardedSocket> network;  // reports the socket's frames as signs of life
        std::function<void()> greeted;    // runs once, when its hello is accepted
        std::function<void()> release;    // runs once, when the socket is gone
    };
    // Takes over an open websocket.
    void adopt(QWebSocket* socket, Adoption adoption);
    // Closes a socket that has not said its hello, to make room for one that has.
    void displace(QWebSocket* socket);

    int roomCount() const { return int(rooms_.size()); }

  private:
    enum class Role { Unknown, Host, Phone, Leaving };
    struct Peer {
        Role role = Role::Unknown;
        QString room;
        QString client;
        double since = 0;  // adopted, or for a leaving one: told to close
        double heard = 0;  // its last frame of any kind
        double windowStart = 0;
        int framesInWindow = 0;
        std::function<void()> greeted;
        std::function<void()> release;
    };
    struct Room {
        QString secret;
        QString ticket;
        QString owner;  // the client that opened it
        QWebSocket* host = nullptr;
        QWebSocket* phone = nullptr;
        QString phoneTab;
        double phoneHeard = 0;
        double created = 0;
        std::optional<double> hostLeft;  // when the host went, while it is away
        bool joined = false;
    };
    struct Counts {
        qint64 forwarded = 0;
        qint64 forwardedBytes = 0;
        qint64 dropped = 0;
        qint64 opened = 0;
        qint64 ended = 0;
    };

    void received(QWebSocket* socket, const QString& frame);
    void greet(QWebSocket* socket, Peer& peer, const QString& frame);
    bool hostHello(QWebSocket* socket, Peer& peer, const RelayHello& hello);
    bool phoneHello(QWebSocket* socket, Peer& peer, const RelayHello& hello);
    void link(Room& room);
    void send(QWebSocket* socket, const QString& frame);
    void sendOp(QWebSocket* socket, const char* op, const QString& tag = QString());
    void dismiss(QWebSocket* socket, int code, const QString& reason);
    void leave(Room& room, QWebSocket* socket);
    void gone(QWebSocket* socket);
    void endRoom(const QString& id, int phoneCode, int hostCode, const QString& why);
    void sweep();
    void logCounts();

    RelaySettings settings_;
    RelayClock& clock_;
    QHash<QWebSocket*, Peer> peers_;
    QHash<QString, Room> rooms_;
    QHash<QString, int> roomsOf_;  // rooms held per client
    Counts counts_;
    double lastStats_ = 0;
};
