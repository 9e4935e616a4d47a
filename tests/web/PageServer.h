#pragma once

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP server on 127.0.0.1 (a free port) for the web tests: each path
// answers with its page, a status, never (a hanging request) or when the test
// releases it (a held request); a path can drop its first connections unanswered.
class PageServer final : public QObject {
  public:
    struct Reply {
        QByteArray body{};
        int status = 200;
        QByteArray type = "text/html; charset=utf-8";
        bool hangs = false;
        bool held = false;  // answered only once release() is called for its path
        int dropFirst = 0;  // connections closed without an answer before the page is served
    };

    PageServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }

    void serve(const QString& path, Reply reply) { routes_.insert(path, std::move(reply)); }
    void serve(const QString& path, const QByteArray& html) { serve(path, Reply{.body = html}); }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    int hits(const QString& path) const { return hits_.value(path); }
    // Answers the requests held on `path` so far.
    void release(const QString& path) {
        for (const QPointer<QTcpSocket>& socket : held_.take(path))
            if (socket) reply(socket, routes_.value(path));
    }

  private:
    void answer(QTcpSocket* socket) {
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n")) return;
        const QList<QByteArray> words = pending.left(pending.indexOf("\r\n")).split(' ');
        buffers_.remove(socket);
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]).section('?', 0, 0) : QString();
        const int hit = ++hits_[path];
        const auto route = routes_.constFind(path);
        if (route == routes_.constEnd()) {
            reply(socket, Reply{.body = "<html><body>not found</body></html>", .status = 404});
            return;
        }
        if (route->hangs) return;
        if (route->held) {
            held_[path] << socket;
            return;
        }
        if (hit <= route->dropFirst) {
            socket->abort();
            return;
        }
        reply(socket, *route);
    }

    static void reply(QTcpSocket* socket, const Reply& r) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Type: " + r.type +
                          "\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                          "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
        socket->write(head + r.body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QString, Reply> routes_;
    QHash<QString, int> hits_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QHash<QString, QList<QPointer<QTcpSocket>>> held_;
};
