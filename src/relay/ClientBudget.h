#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// Open connections per client address, so that one client cannot take every socket of the service,
// nor hold its own budget with sockets that never say who they are. Up to `perClient` connections
// are let in; past that, one more is let in while the client holds a socket without its hello, and
// the first of the client's sockets to complete its hello then closes the oldest one without.
// At twice the budget a newcomer closes that oldest one at once, so silent sockets can never lock a
// client's address out.
class ClientBudget {
  public:
    using Socket = const void*;
    explicit ClientBudget(int perClient) : perClient_(perClient) {}

    struct Admission {
        bool admitted = false;
        Socket displaced = nullptr;  // a socket of the same client to close now
    };
    Admission take(const QString& client, Socket socket);
    // `socket` has said its hello: the oldest socket of its client without one, when the client is
    // over its budget, to close now; else none.
    Socket greeted(const QString& client, Socket socket);
    void give(const QString& client, Socket socket);

    int open(const QString& client) const { return clients_.value(client).open(); }

  private:
    // A displaced socket is counted out when it is chosen, so its close later counts nothing.
    struct Client {
        QList<Socket> silent;  // sockets without their hello, oldest first
        QSet<Socket> greeted;
        int open() const { return int(silent.size() + greeted.size()); }
    };
    int perClient_;
    QHash<QString, Client> clients_;
};
