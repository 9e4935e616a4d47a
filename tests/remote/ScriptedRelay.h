#pragma once

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// A relay scripted by the test, for what the real one never does: page answers other than its own,
// silence (no pongs), close codes on cue, binary and oversized frames, odd tags. One loopback port
// serves the phone page and the websocket, as the real relay does. The websocket side is framed by
// hand so that the test decides what is answered, down to the pongs.
class ScriptedRelay : public QObject {
  public:
    // One websocket connection of the desk.
    class Peer {
      public:
        explicit Peer(QTcpSocket* socket) : socket_(socket) {}
        void sendText(const QByteArray& text) { write(0x1, text); }
        void sendJson(const QJsonObject& object) { sendText(QJsonDocument(object).toJson(QJsonDocument::Compact)); }
        void sendBinary(const QByteArray& data) { write(0x2, data); }
        void close(quint16 code) {
            QByteArray payload;
            payload.append(char(code >> 8)).append(char(code & 0xff));
            write(0x8, payload);
            socket_->disconnectFromHost();
        }

        QStringList texts;    // every text frame of the desk, the hello first
        int closeCode = 0;    // the code of the desk's close frame, once it came
        bool silent = false;  // reads nothing and answers nothing, not even a ping

      private:
        void write(quint8 opcode, const QByteArray& payload) {
            QByteArray out(1, char(0x80 | opcode));
            const quint64 n = quint64(payload.size());
            if (n < 126) {
                out.append(char(n));
            } else if (n < 65536) {
                out.append(char(126));
                out.append(char(n >> 8));
                out.append(char(n & 0xff));
            } else {
                out.append(char(127));
                for (int shift = 56; shift >= 0; shift -= 8) out.append(char((n >> shift) & 0xff));
            }
            if (socket_) socket_->write(out + payload);
        }
        friend class ScriptedRelay;
        QPointer<QTcpSocket> socket_;
        QByteArray buffer;  // the desk's bytes not yet read as whole frames
    };

    // A whole HTTP answer for the page request.
    static QByteArray pageAnswer(int status, const QByteArray& body, const QByteArray& extraHead = {}) {
        return "HTTP/1.1 " + QByteArray::number(status) +
               " Scripted\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n" + extraHead + "\r\n" + body;
    }
    static QByteArray markedPage() { return pageAnswer(200, "<html>talvik-orvane-v1</html>"); }

    ScriptedRelay() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
            }
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    // The phone page's answer; an empty one holds the request until releasePage().
    QByteArray page = markedPage();
    // Answers the held page requests with the marked page.
    void releasePage() {
        for (const auto& held : held_)
            if (held) answerPage(held);
        held_.clear();
    }
    int pageRequests = 0;

    // Websocket upgrades are cut off at once while set, as an unreachable relay's would fail.
    bool refuse = false;
    // New websockets complete the handshake and then say and answer nothing.
    bool silent = false;
    // Called with each hello; by default the room is ready.
    std::function<void(Peer&, const QJsonObject&)> onHello = [](Peer& peer, const QJsonObject&) {
        peer.sendJson({{"op", "ready"}});
    };

    std::vector<std::unique_ptr<Peer>> peers;  // every websocket the desk opened, oldest first
    int upgrades = 0;                          // upgrade requests, refused ones included
    Peer& last() { return *peers.back(); }
    QList<QJsonObject> hellos() const {
        QList<QJsonObject> seen;
        for (const auto& peer : peers)
            if (!peer->texts.isEmpty()) seen << QJsonDocument::fromJson(peer->texts.first().toUtf8()).object();
        return seen;
    }
    bool waitHellos(int count, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return hellos().size() >= count; }, timeoutMs);
    }
    bool waitUpgrades(int count, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return upgrades >= count; }, timeoutMs);
    }

  private:
    void readHead(QTcpSocket* socket) {
        const QByteArray head = socket->peek(socket->bytesAvailable());
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0) return;
        socket->read(end + 4);
        socket->disconnect(this);
        const QByteArray path = head.split(' ').value(1);
        if (path == "/pellora-remote/ws") {
            upgrade(socket, head.left(end));
        } else if (path == "/orvane-remote/") {
            ++pageRequests;
            if (page.isEmpty())
                held_.push_back(socket);
            else
                answerPage(socket);
        } else {
            // Any other path is a marked page, so a redirect that was followed would pass the check.
            socket->write(markedPage());
            socket->disconnectFromHost();
        }
    }

    void answerPage(QTcpSocket* socket) {
        socket->write(page.isEmpty() ? markedPage() : page);
        socket->disconnectFromHost();
    }

    void upgrade(QTcpSocket* socket, const QByteArray& head) {
        ++upgrades;
        if (refuse) {
            socket->abort();
            return;
        }
        QByteArray key;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("sec-websocket-key:")) key = line.mid(18).trimmed();
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
        socket->write(
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: " +
            accept + "\r\n\r\n");
        peers.push_back(std::make_unique<Peer>(socket));
        Peer* peer = peers.back().get();
        peer->silent = silent;
        connect(socket, &QTcpSocket::readyRead, this, [this, peer] { readFrames(*peer); });
    }

    // The desk's frames are masked and, at the sizes it sends, never fragmented.
    void readFrames(Peer& peer) {
        if (peer.silent) return;
        peer.buffer += peer.socket_->readAll();
        while (peer.buffer.size() >= 2) {
            const auto byte = [&](qsizetype i) { return quint8(peer.buffer.at(i)); };
            const quint8 opcode = byte(0) & 0x0f;
            quint64 length = byte(1) & 0x7f;
            qsizetype at = 2;
            if (length == 126) {
                if (peer.buffer.size() < 4) return;
                length = (quint64(byte(2)) << 8) | byte(3);
                at = 4;
            } else if (length == 127) {
                if (peer.buffer.size() < 10) return;
                length = 0;
                for (int i = 2; i < 10; ++i) length = (length << 8) | byte(i);
                at = 10;
            }
            if (quint64(peer.buffer.size()) < quint64(at) + 4 + length) return;
            const QByteArray mask = peer.buffer.mid(at, 4);
            QByteArray payload = peer.buffer.mid(at + 4, qsizetype(length));
            for (qsizetype i = 0; i < payload.size(); ++i) payload[i] = char(payload[i] ^ mask[i % 4]);
            peer.buffer.remove(0, at + 4 + qsizetype(length));
            handle(peer, opcode, payload);
        }
    }

    void handle(Peer& peer, quint8 opcode, const QByteArray& payload) {
        if (opcode == 0x9) {
            peer.write(0xA, payload);
        } else if (opcode == 0x8) {
            if (payload.size() >= 2) peer.closeCode = (quint8(payload[0]) << 8) | quint8(payload[1]);
            peer.write(0x8, payload.left(2));
            peer.socket_->disconnectFromHost();
        } else if (opcode == 0x1) {
            peer.texts << QString::fromUtf8(payload);
            if (peer.texts.size() == 1 && onHello) onHello(peer, QJsonDocument::fromJson(payload).object());
        }
    }

    QTcpServer server_;
    std::vector<QPointer<QTcpSocket>> held_;
};
