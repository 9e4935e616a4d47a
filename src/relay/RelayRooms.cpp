/*
 * Pairs websockets into rooms and passes frames between the two sides. adopt files each socket in
 * peers_ without a role; its first text frame goes through received to greet, which makes it a
 * room's host or phone or closes it. dismiss frees the socket's place in its room and starts the
 * close, but the peers_ entry stays until the disconnected signal leads to gone. The clock's beat
 * drives sweep, which enforces the time limits. A socket's role in peers_ and the pointer to it in
 * rooms_ must change together, since received checks both before forwarding.
 */
#include "RelayRooms.h"

#include "GuardedSocket.h"
#include "RelayClock.h"
#include "RelayHello.h"
#include "RelayLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <QWebSocket>

namespace {

enum CloseCode : int {
    replaced = 4000,    // a newer socket of the same peer took its place
    roomEnded = 4001,   // the host ended the room, or it outlived its limits
    badHello = 4002,    // no readable hello in time
    refused = 4003,     // the room exists, but not with these credentials
    noRoom = 4004,      // no such room
    relayFull = 4005,   // the room limit is reached
    clientFull = 4006,  // this client address holds its most rooms
    silent = 4007,      // nothing heard for longer than the silence limit
    phoneBusy = 4009,   // another tab's phone was heard within the quiet time
};

// The UTF-8 length of a frame, which is what the limits count.
qint64 utf8Bytes(const QString& frame) {
    // A UTF-16 unit needs at most 3 UTF-8 bytes, so up to 1365 units (4095 bytes) the temporary
    // copy stays small; longer frames are counted without building one.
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

RelayRooms::RelayRooms(const RelaySettings& settings, RelayClock& clock, QObject* parent)
    : QObject(parent), settings_(settings), clock_(clock) {
    lastStats_ = clock_.now();
    connect(&clock_, &RelayClock::beat, this, &RelayRooms::sweep);
}

void RelayRooms::adopt(QWebSocket* socket, Adoption adoption) {
    socket->setParent(this);
    // Until the hello says who it is, a peer may send no more than a phone may.
    socket->setMaxAllowedIncomingMessageSize(quint64(settings_.phoneFrameBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(settings_.phoneFrameBytes));
    Peer& peer = peers_[socket];
    peer.client = adoption.client;
    peer.since = peer.heard = clock_.now();
    peer.greeted = std::move(adoption.greeted);
    peer.release = std::move(adoption.release);
    if (adoption.network)
        connect(adoption.network, &GuardedSocket::framesArrived, this, [this, socket] {
            auto it = peers_.find(socket);
            if (it != peers_.end()) it->heard = clock_.now();
        });
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString& frame) { received(socket, frame); });
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, socket] { dismiss(socket, QWebSocketProtocol::CloseCodeDatatypeNotSupported, "text frames only"); });
    // gone is the one place that erases from peers_, so a closing socket keeps its entry until it
    // has disconnected.
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { gone(socket); });
}

void RelayRooms::displace(QWebSocket* socket) {
    auto it = peers_.find(socket);
    if (it != peers_.end() && it->role == Role::Unknown) dismiss(socket, badHello, "displaced before its hello");
}

void RelayRooms::received(QWebSocket* socket, const QString& frame) {
    auto it = peers_.find(socket);
    if (it == peers_.end()) return;
    Peer& peer = *it;
    peer.heard = clock_.now();
    const qint64 bytes = utf8Bytes(frame);
    // A socket without a role gets the phone limit, so an oversized first frame is refused before
    // it is parsed. The defaults are 186705 bytes for a host and 4096 for a phone.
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
    const double at = clock_.now();
    // Set even for a frame that is dropped below. framesArrived refreshes only peer.heard, so the
    // quiet time that shields a phone from another tab is measured from text frames alone.
    room.phoneHeard = at;
    // A window opens with the first frame and lasts until a frame comes a second or more later.
    // With the default of 20, the 21st frame inside one window is dropped. Frames dropped for
    // another reason use up the allowance too, because the count is raised before the other tests.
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
    const auto hello = RelayHello::parse(frame);
    if (!hello) {
        dismiss(socket, badHello, "unreadable hello");
        return;
    }
    const bool accepted =
        hello->role == RelayHello::Role::Host ? hostHello(socket, peer, *hello) : phoneHello(socket, peer, *hello);
    // The peer may be gone: a greeting that displaces a silent socket can reach back into peers_.
    if (!accepted) return;
    auto it = peers_.find(socket);
    if (it == peers_.end() || !it->greeted) return;
    // Moved to a local and cleared before the call, so it runs once and stays valid even if the
    // call removes the peer's entry.
    const auto greeted = std::move(it->greeted);
    it->greeted = nullptr;
    greeted();
}

bool RelayRooms::hostHello(QWebSocket* socket, Peer& peer, const RelayHello& hello) {
    auto it = rooms_.find(hello.room);
    if (it == rooms_.end()) {
        if (!hello.create) {
            dismiss(socket, noRoom, "no such room");
            return false;
        }
        // A crowded address is refused before a full relay, which it has no part in.
        if (roomsOf_.value(peer.client) >= settings_.roomsPerClient) {
            RelayLog::line(QStringLiteral("room %1 refused: its client holds %2 rooms")
                               .arg(RelayLog::room(hello.room))
                               .arg(settings_.roomsPerClient));
            dismiss(socket, clientFull, "client holds its most rooms");
            return false;
        }
        if (rooms_.size() >= settings_.rooms) {
            RelayLog::line(QStringLiteral("room %1 refused: the relay holds %2 rooms")
                               .arg(RelayLog::room(hello.room))
                               .arg(rooms_.size()));
            dismiss(socket, relayFull, "relay full");
            return false;
        }
        Room room;
        room.secret = hello.secret;
        room.ticket = hello.join;
        room.owner = peer.client;
        room.created = clock_.now();
        it = rooms_.insert(hello.room, room);
        // Paired with the decrement in endRoom. The count stays with the client that opened the
        // room, so a host rejoining from another address leaves it unchanged.
        ++roomsOf_[peer.client];
        ++counts_.opened;
    } else if (it->secret != hello.secret || it->ticket != hello.join) {
        dismiss(socket, refused, "wrong credentials");
        return false;
    }
    // A create for a room that exists with the same credentials is a rejoin too: the desk repeats
    // create until it hears "ready", so a lost "ready" must not end a healthy pairing.
    Room& room = *it;
    // Inside dismiss, leave clears room.host and starts the grace, so setting the new host and
    // resetting hostLeft must come after this. With code 4000 the phone is not told "away".
    if (room.host && room.host != socket) dismiss(room.host, replaced, "host rejoined");
    peer.role = Role::Host;
    peer.room = hello.room;
    room.host = socket;
    room.hostLeft.reset();
    // Raised together with the role, by which received picks its own limit; if either stayed at
    // the phone's size, a large host frame would close the socket.
    socket->setMaxAllowedIncomingMessageSize(quint64(settings_.hostFrameBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(settings_.hostFrameBytes));
    sendOp(socket, "ready");
    if (room.phone) link(room);
    return true;
}

bool RelayRooms::phoneHello(QWebSocket* socket, Peer& peer, const RelayHello& hello) {
    auto it = rooms_.find(hello.room);
    if (it == rooms_.end()) {
        dismiss(socket, noRoom, "no such room");
        return false;
    }
    Room& room = *it;
    if (room.ticket != hello.join) {
        dismiss(socket, refused, "wrong ticket");
        return false;
    }
    // With the default of 8 s, another tab arriving 5 s after the phone's last frame is refused,
    // and one arriving after 8 s gets in.
    if (room.phone) {
        // The same tab coming back (a new network, a reload whose close frame was lost) replaces its
        // stale socket at once; another tab waits until the linked phone has been quiet for a while.
        if (room.phoneTab != hello.tab && clock_.now() - room.phoneHeard < settings_.phoneQuietSeconds) {
            dismiss(socket, phoneBusy, "another phone is linked");
            return false;
        }
        // The old socket learns which case it was: 4000 when its own tab came back, 4009 when
        // another took over. Neither sends "away" to the host, which gets a fresh "linked"
        // instead.
        dismiss(room.phone, room.phoneTab == hello.tab ? replaced : phoneBusy, "phone replaced");
    }
    peer.role = Role::Phone;
    peer.room = hello.room;
    room.phone = socket;
    room.phoneTab = hello.tab;
    room.phoneHeard = clock_.now();
    room.joined = true;
    link(room);
    return true;
}

// Both sides get the same new tag, so each pairing can be told from the one before. While the host
// is away only the phone is told; hostHello calls this again on the host's return, and both then
// get another tag.
void RelayRooms::link(Room& room) {
    const QString tag = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sendOp(room.phone, "linked", tag);
    if (room.host) sendOp(room.host, "linked", tag);
}

void RelayRooms::send(QWebSocket* socket, const QString& frame) {
    socket->sendTextMessage(frame);
    ++counts_.forwarded;
    counts_.forwardedBytes += frame.size();
    // A peer that reads too slowly would otherwise let its queue grow without bound. It is
    // aborted, not dismissed, since a close frame would have to wait behind the unsent bytes.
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

// Takes the socket out of its room, then closes it. The first call wins: once the role is Leaving,
// later calls return, so the first code and reason stand. A refused newcomer has no room yet, so
// nobody is told "away".
void RelayRooms::dismiss(QWebSocket* socket, int code, const QString& reason) {
    auto it = peers_.find(socket);
    if (it == peers_.end() || it->role == Role::Leaving) return;
    auto roomIt = rooms_.find(it->room);
    if (roomIt != rooms_.end()) {
        Room& room = *roomIt;
        QWebSocket* other = room.host == socket ? room.phone : room.phone == socket ? room.host : nullptr;
        leave(room, socket);
        // A peer closed for what it did is gone for the other side; one replaced is not.
        if (other && code != replaced && code != phoneBusy) sendOp(other, "away");
    }
    if (code != roomEnded && code != QWebSocketProtocol::CloseCodeNormal && code != replaced) {
        const QString who =
            it->room.isEmpty() ? QStringLiteral("a socket") : QStringLiteral("room ") + RelayLog::room(it->room);
        RelayLog::line(QStringLiteral("%1: closed %2 (%3)").arg(who).arg(code).arg(reason));
    }
    it->role = Role::Leaving;
    it->since = clock_.now();  // a peer that never answers the close frame is cut off in the sweep
    socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

// `socket` no longer speaks for its side of `room`; a host's absence starts the room's grace.
void RelayRooms::leave(Room& room, QWebSocket* socket) {
    if (room.host == socket) {
        room.host = nullptr;
        room.hostLeft = clock_.now();
    }
    if (room.phone == socket) room.phone = nullptr;
}

void RelayRooms::gone(QWebSocket* socket) {
    auto it = peers_.find(socket);
    if (it == peers_.end()) return;
    const Peer peer = *it;
    peers_.erase(it);
    auto roomIt = rooms_.find(peer.room);
    if (roomIt != rooms_.end()) {
        Room& room = *roomIt;
        // After a dismiss the room no longer points at this socket and neither branch runs; they
        // serve connections that dropped without one. A replaced host therefore cannot unseat its
        // successor.
        if (room.host == socket) {
            leave(room, socket);
            if (room.phone) sendOp(room.phone, "away");
        } else if (room.phone == socket) {
            leave(room, socket);
            if (room.host) sendOp(room.host, "away");
        }
    }
    if (peer.release) peer.release();
    // Deferred, because this runs inside the socket's own disconnected signal.
    socket->deleteLater();
}

void RelayRooms::endRoom(const QString& id, int phoneCode, int hostCode, const QString& why) {
    auto it = rooms_.find(id);
    if (it == rooms_.end()) return;
    const Room room = *it;
    // The room is erased before its sockets are dismissed, so dismiss finds no room for them: no
    // "away" is sent and no grace begins.
    rooms_.erase(it);
    if (--roomsOf_[room.owner] <= 0) roomsOf_.remove(room.owner);
    ++counts_.ended;
    RelayLog::line(QStringLiteral("room %1 closed: %2").arg(RelayLog::room(id), why));
    if (room.phone) dismiss(room.phone, phoneCode, why);
    if (room.host) dismiss(room.host, hostCode, why);
}

void RelayRooms::sweep() {
    const double at = clock_.now();
    // Collected first, because closing a socket can lead to gone, which erases from peers_ and
    // would upset an iteration over it.
    QList<QPair<QWebSocket*, Peer>> due;
    for (auto it = peers_.cbegin(); it != peers_.cend(); ++it) {
        const Peer& peer = *it;
        const bool late = (peer.role == Role::Unknown && at - peer.since > settings_.helloSeconds) ||
                          (peer.role == Role::Leaving && at - peer.since > settings_.closeSeconds) ||
                          (peer.role == Role::Host && at - peer.heard > settings_.hostSilenceSeconds) ||
                          (peer.role == Role::Phone && at - peer.heard > settings_.phoneSilenceSeconds);
        if (late) due.append({it.key(), peer});
    }
    for (const auto& [socket, peer] : due) {
        if (peer.role == Role::Leaving)
            socket->abort();
        else if (peer.role == Role::Unknown)
            dismiss(socket, badHello, "no hello");
        else
            dismiss(socket, silent, "silent");
    }

    // Comes after the peers, so a host found silent above starts its grace at this beat. endRoom
    // erases from rooms_, hence the separate list.
    QList<QPair<QString, QString>> ending;
    for (auto it = rooms_.cbegin(); it != rooms_.cend(); ++it) {
        // The order decides which reason is logged when several limits have passed. By default a
        // room no phone joins ends after 660 s; a joined one ends 300 s after its host left, or
        // after 29400 s at the latest.
        if (at - it->created > settings_.roomSeconds)
            ending.append({it.key(), QStringLiteral("reached its longest life")});
        else if (!it->joined && at - it->created > settings_.unjoinedSeconds)
            ending.append({it.key(), QStringLiteral("no phone joined in time")});
        else if (it->hostLeft && at - *it->hostLeft > settings_.graceSeconds)
            ending.append({it.key(), QStringLiteral("its desk stayed away past the grace")});
    }
    for (const auto& [id, why] : ending) endRoom(id, roomEnded, roomEnded, why);

    if (at - lastStats_ >= settings_.statsSeconds) {
        lastStats_ = at;
        logCounts();
    }
}

// Rooms, hosts, phones and sockets are the state at this moment, with sockets including those not
// yet greeted or still closing. The other figures cover the time since the last such line, because
// counts_ is reset at the end.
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
