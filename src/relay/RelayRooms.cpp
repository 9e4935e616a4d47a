#include "RelayRooms.h"

#include "RelayHello.h"
#include "RelayLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QWebSocket>

namespace {

enum CloseCode : int {
    replaced = 4000,   // a newer socket of the same peer took its place
    roomEnded = 4001,  // the host ended the room, or it outlived its limits
    badHello = 4002,   // no readable hello in time
    refused = 4003,    // the room exists, but not with these credentials
    noRoom = 4004,     // no such room
    relayFull = 4005,  // the room limit is reached
    phoneBusy = 4009,  // another tab's phone was heard within the quiet time
};

constexpr int closeGraceMs = 5000;

// The UTF-8 length of a frame, which is what the limits count.
qint64 utf8Bytes(const QString& frame) {
    if (frame.size() * 3 <= 4096) return frame.toUtf8().size();
    qint64 bytes = 0;
    for (qsizetype i = 0; i < frame.size(); ++i) {
        const char16_t unit = frame.at(i).unicode();
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(unit) && i + 1 < frame.size() &&
                 QChar::isLowSurrogate(frame.at(i + 1).unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

}  // namespace

RelayRooms::RelayRooms(const RelaySettings& settings, QObject* parent) : QObject(parent), settings_(settings) {
    clock_.start();
    sweeper_.setInterval(int(qBound(10.0, std::min(settings.unjoinedSeconds, settings.roomSeconds) * 200, 1000.0)));
    connect(&sweeper_, &QTimer::timeout, this, &RelayRooms::sweep);
    sweeper_.start();
    stats_.setInterval(int(settings.statsSeconds * 1000));
    connect(&stats_, &QTimer::timeout, this, &RelayRooms::logCounts);
    stats_.start();
}

void RelayRooms::adopt(QWebSocket* socket, std::function<void()> release) {
    socket->setParent(this);
    // Until the hello says who it is, a peer may send no more than a phone may.
    socket->setMaxAllowedIncomingMessageSize(quint64(settings_.phoneFrameBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(settings_.phoneFrameBytes));
    Peer& peer = peers_[socket];
    peer.release = std::move(release);
    peer.helloDeadline = new QTimer(socket);
    peer.helloDeadline->setSingleShot(true);
    connect(peer.helloDeadline, &QTimer::timeout, this, [this, socket] { dismiss(socket, badHello, "no hello"); });
    peer.helloDeadline->start(int(settings_.helloSeconds * 1000));
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& frame) { received(socket, frame); });
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, socket] { dismiss(socket, QWebSocketProtocol::CloseCodeDatatypeNotSupported, "text frames only"); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { gone(socket); });
}

void RelayRooms::received(QWebSocket* socket, const QString& frame) {
    auto it = peers_.find(socket);
    if (it == peers_.end()) return;
    Peer& peer = *it;
    const qint64 bytes = utf8Bytes(frame);
    const qint64 limit = peer.role == Role::Host ? settings_.hostFrameBytes : settings_.phoneFrameBytes;
    if (bytes > limit) {
        dismiss(socket, QWebSocketProtocol::CloseCodeTooMuchData, "frame too large");
        return;
    }
    if (peer.role == Role::Unknown) {
        greet(socket, peer, frame);
        return;
    }
    if (peer.role == Role::Leaving) return;
    auto roomIt = rooms_.find(peer.room);
    if (roomIt == rooms_.end()) return;
    Room& room = *roomIt;
    if (peer.role == Role::Host) {
        if (room.host != socket) return;
        if (frame == QLatin1String("end")) {
            endRoom(peer.room, roomEnded, QWebSocketProtocol::CloseCodeNormal, QStringLiteral("ended by the host"));
        } else if (frame.startsWith(QLatin1Char('!'))) {
            if (room.phone)
                send(room.phone, frame);
            else
                ++counts_.dropped;
        }
        return;
    }
    if (room.phone != socket) return;
    const double at = now();
    room.phoneHeard = at;
    if (peer.framesInWindow == 0 || at - peer.windowStart >= 1.0) {
        peer.windowStart = at;
        peer.framesInWindow = 0;
    }
    if (++peer.framesInWindow > settings_.phoneFramesPerSecond || !frame.startsWith(QLatin1Char('!')) || !room.host) {
        ++counts_.dropped;
        return;
    }
    send(room.host, frame);
}

void RelayRooms::greet(QWebSocket* socket, Peer& peer, const QString& frame) {
    peer.helloDeadline->stop();
    const auto hello = RelayHello::parse(frame);
    if (!hello) {
        dismiss(socket, badHello, "unreadable hello");
        return;
    }
    if (hello->role == RelayHello::Role::Host)
        hostHello(socket, peer, *hello);
    else
        phoneHello(socket, peer, *hello);
}

void RelayRooms::hostHello(QWebSocket* socket, Peer& peer, const RelayHello& hello) {
    auto it = rooms_.find(hello.room);
    if (it == rooms_.end()) {
        if (!hello.create) {
            dismiss(socket, noRoom, "no such room");
            return;
        }
        if (rooms_.size() >= settings_.rooms) {
            RelayLog::line(QStringLiteral("room %1 refused: the relay holds %2 rooms")
                               .arg(RelayLog::room(hello.room))
                               .arg(rooms_.size()));
            dismiss(socket, relayFull, "relay full");
            return;
        }
        Room room;
        room.secret = hello.secret;
        room.ticket = hello.join;
        room.created = now();
        it = rooms_.insert(hello.room, room);
        ++counts_.opened;
    } else if (it->secret != hello.secret || it->ticket != hello.join) {
        dismiss(socket, refused, "wrong credentials");
        return;
    }
    // A create for a room that exists with the same credentials is a rejoin too: the desk repeats
    // create until it hears "ready", so a lost "ready" must not end a healthy pairing.
    Room& room = *it;
    if (room.host && room.host != socket) dismiss(room.host, replaced, "host rejoined");
    peer.role = Role::Host;
    peer.room = hello.room;
    room.host = socket;
    socket->setMaxAllowedIncomingMessageSize(quint64(settings_.hostFrameBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(settings_.hostFrameBytes));
    sendOp(socket, "ready");
    if (room.phone) link(room);
}

void RelayRooms::phoneHello(QWebSocket* socket, Peer& peer, const RelayHello& hello) {
    auto it = rooms_.find(hello.room);
    if (it == rooms_.end()) {
        dismiss(socket, noRoom, "no such room");
        return;
    }
    Room& room = *it;
    if (room.ticket != hello.join) {
        dismiss(socket, refused, "wrong ticket");
        return;
    }
    if (room.phone) {
        // The same tab coming back (a new network, a reload whose close frame was lost) replaces its
        // stale socket at once; another tab waits until the linked phone has been quiet for a while.
        if (room.phoneTab != hello.tab && now() - room.phoneHeard < settings_.phoneQuietSeconds) {
            dismiss(socket, phoneBusy, "another phone is linked");
            return;
        }
        dismiss(room.phone, room.phoneTab == hello.tab ? replaced : phoneBusy, "phone replaced");
    }
    peer.role = Role::Phone;
    peer.room = hello.room;
    room.phone = socket;
    room.phoneTab = hello.tab;
    room.phoneHeard = now();
    room.joined = true;
    link(room);
}

void RelayRooms::link(Room& room) {
    const QString tag = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sendOp(room.phone, "linked", tag);
    if (room.host) sendOp(room.host, "linked", tag);
}

void RelayRooms::send(QWebSocket* socket, const QString& frame) {
    socket->sendTextMessage(frame);
    ++counts_.forwarded;
    counts_.forwardedBytes += frame.size();
    if (socket->bytesToWrite() > settings_.unsentBytes) {
        RelayLog::line(QStringLiteral("room %1: a peer fell %2 bytes behind and was dropped")
                           .arg(RelayLog::room(peers_.value(socket).room))
                           .arg(socket->bytesToWrite()));
        socket->abort();
    }
}

void RelayRooms::sendOp(QWebSocket* socket, const char* op, const QString& tag) {
    QJsonObject message{{QStringLiteral("op"), QString::fromLatin1(op)}};
    if (!tag.isEmpty()) message.insert(QStringLiteral("tag"), tag);
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void RelayRooms::dismiss(QWebSocket* socket, int code, const QString& reason) {
    auto it = peers_.find(socket);
    if (it == peers_.end() || it->role == Role::Leaving) return;
    auto roomIt = rooms_.find(it->room);
    if (roomIt != rooms_.end()) {
        if (roomIt->host == socket) roomIt->host = nullptr;
        if (roomIt->phone == socket) roomIt->phone = nullptr;
    }
    if (code != roomEnded && code != QWebSocketProtocol::CloseCodeNormal && code != replaced) {
        const QString who =
            it->room.isEmpty() ? QStringLiteral("a socket") : QStringLiteral("room ") + RelayLog::room(it->room);
        RelayLog::line(QStringLiteral("%1: closed %2 (%3)").arg(who).arg(code).arg(reason));
    }
    it->role = Role::Leaving;
    socket->close(QWebSocketProtocol::CloseCode(code), reason);
    // A peer that never answers the close frame is cut off.
    QTimer::singleShot(closeGraceMs, socket, [socket] { socket->abort(); });
}

void RelayRooms::gone(QWebSocket* socket) {
    auto it = peers_.find(socket);
    if (it == peers_.end()) return;
    const Peer peer = *it;
    peers_.erase(it);
    auto roomIt = rooms_.find(peer.room);
    if (roomIt != rooms_.end()) {
        Room& room = *roomIt;
        if (room.host == socket) {
            room.host = nullptr;
            if (room.phone) sendOp(room.phone, "away");
        } else if (room.phone == socket) {
            room.phone = nullptr;
            if (room.host) sendOp(room.host, "away");
        }
    }
    if (peer.release) peer.release();
    socket->deleteLater();
}

void RelayRooms::endRoom(const QString& id, int phoneCode, int hostCode, const QString& why) {
    auto it = rooms_.find(id);
    if (it == rooms_.end()) return;
    const Room room = *it;
    rooms_.erase(it);
    ++counts_.ended;
    RelayLog::line(QStringLiteral("room %1 closed: %2").arg(RelayLog::room(id), why));
    if (room.phone) dismiss(room.phone, phoneCode, why);
    if (room.host) dismiss(room.host, hostCode, why);
}

void RelayRooms::sweep() {
    const double at = now();
    QStringList expired;
    QStringList unjoined;
    for (auto it = rooms_.cbegin(); it != rooms_.cend(); ++it) {
        if (at - it->created > settings_.roomSeconds)
            expired.append(it.key());
        else if (!it->joined && at - it->created > settings_.unjoinedSeconds)
            unjoined.append(it.key());
    }
    for (const QString& id : expired) endRoom(id, roomEnded, roomEnded, QStringLiteral("reached its longest life"));
    for (const QString& id : unjoined) endRoom(id, roomEnded, roomEnded, QStringLiteral("no phone joined in time"));
}

void RelayRooms::logCounts() {
    int hosts = 0;
    int phones = 0;
    for (const Room& room : std::as_const(rooms_)) {
        hosts += room.host ? 1 : 0;
        phones += room.phone ? 1 : 0;
    }
    RelayLog::line(QStringLiteral("rooms %1 (opened %2, closed %3), hosts %4, phones %5, sockets %6, "
                                  "frames forwarded %7 (%8 KiB), dropped %9")
                       .arg(rooms_.size())
                       .arg(counts_.opened)
                       .arg(counts_.ended)
                       .arg(hosts)
                       .arg(phones)
                       .arg(peers_.size())
                       .arg(counts_.forwarded)
                       .arg(counts_.forwardedBytes / 1024)
                       .arg(counts_.dropped));
    counts_ = Counts();
}
