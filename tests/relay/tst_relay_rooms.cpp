/*
 * Plays hosts and phones against a running relay and checks how rooms open, link, pass frames on
 * and close. A host's hello opens a room and is answered with "ready"; a phone's hello links it,
 * and both sides then hear "linked" with the same tag. From there the tests count frames by
 * position, so an extra or missing relay message shifts the index and fails the check. Cases that
 * need short timeouts or small limits start a relay of their own, while the others share one.
 */
#include <QtTest>

#include "relay/RelayPeer.h"
#include "relay/RelayProcess.h"

#include <QTcpSocket>

namespace {

// Tab ids that the relay accepts; a short one such as "tab-1" is refused as a malformed hello. Two
// different ids stand for two browser tabs competing for one room.
const QString tabA = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
const QString tabB = QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb");

// The size includes the leading "!", the mark of a frame the relay passes on: envelope(9) is "!"
// and 8 fill characters. Characters equal bytes only while the fill is ASCII, and bytes must be at
// least 1.
QString envelope(int bytes, QChar fill = QLatin1Char('A')) {
    return QLatin1Char('!') + QString(bytes - 1, fill);
}

// QUuid also parses the form in braces, which is 38 characters long; the length check leaves only
// the plain form with hyphens.
bool isUuid(const QString& text) {
    return !QUuid::fromString(text).isNull() && text.size() == 36;
}

// A host in its room and a phone linked to it; `tag` is what both heard.
struct LinkedRoom {
    // The host joins first because a phone is refused while its room does not exist. A constructor
    // cannot fail a test, so each user checks linked before going on.
    explicit LinkedRoom(const QUrl& url) {
        host = joined(url, pairing.hostHello(true));
        ready = host->opName(0) == QLatin1String("ready");
        phone = joined(url, pairing.phoneHello(tabA));
        tag = phone->op(0).value(QLatin1String("tag")).toString();
        // From here the host holds two frames, "ready" and "linked", and the phone holds one. The
        // next frame is therefore index 2 at the host and index 1 at the phone.
        linked = ready && isUuid(tag) && host->op(1).value(QLatin1String("tag")).toString() == tag;
    }
    Pairing pairing;
    std::unique_ptr<RelayPeer> host;
    std::unique_ptr<RelayPeer> phone;
    QString tag;
    bool ready = false;
    bool linked = false;
};

// A peer that got in, trying again while the relay has yet to notice a place come free.
std::unique_ptr<RelayPeer> connectedSoon(const QUrl& url) {
    // Each try uses a fresh peer, as a refused one is finished. After ten seconds the result is
    // null, so callers must check the pointer.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        auto peer = std::make_unique<RelayPeer>(url);
        if (peer->waitConnected()) return peer;
        QTest::qWait(20);
    }
    return nullptr;
}

// A phone that reads nothing once its hello is out, so everything sent to it piles up at the relay.
class StalledPhone {
  public:
    // Speaks the websocket protocol by hand over a plain TCP socket, because a regular client
    // would go on reading. If the connection fails, upgraded() stays false.
    StalledPhone(quint16 port, const QJsonObject& hello) {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        if (!socket_.waitForConnected(5000)) return;
        socket_.write(
            "GET /pellora-remote/ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
            "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Sec-WebSocket-Version: 13\r\n\r\n");
        // Reads until the blank line that ends the reply head; a closed connection or five seconds
        // of silence also ends the loop.
        QByteArray reply;
        while (!reply.contains("\r\n\r\n") && socket_.waitForReadyRead(5000)) reply += socket_.readAll();
        upgraded_ = reply.startsWith("HTTP/1.1 101");
        // Qt stops taking data from the system once 1024 bytes are buffered. The system's own
        // buffers then fill up, and further data has to wait at the relay.
        socket_.setReadBufferSize(1024);
        // A client frame is masked: FIN + text, 16-bit length, mask key, masked payload.
        const QByteArray payload = QJsonDocument(hello).toJson(QJsonDocument::Compact);
        const QByteArray mask("\x11\x22\x33\x44", 4);
        // 0x81 is FIN plus text, and 0xfe is the mask bit plus 126, which announces a 16-bit
        // length. That form is for payloads of 126 to 65535 bytes; a hello of 300 bytes gets the
        // length bytes 0x01 0x2c.
        QByteArray frame("\x81\xfe", 2);
        frame.append(char(payload.size() >> 8)).append(char(payload.size() & 0xff)).append(mask);
        // The four mask bytes repeat over the payload: byte 5 is combined with mask byte 1.
        for (qsizetype i = 0; i < payload.size(); ++i) frame.append(char(payload[i] ^ mask[i % 4]));
        socket_.write(frame);
        socket_.flush();
    }
    bool upgraded() const { return upgraded_; }

  private:
    QTcpSocket socket_;
    bool upgraded_ = false;
};

}  // namespace

class RelayRoomsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY2(relay.port() != 0, qPrintable(relay.log())); }

    void hostOpensAndPhoneLinks() {
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
    }

    // Besides filling the table, this opens the known room that the wrong-credential rows run
    // against. Codes: 4002 for a malformed hello, 4003 for credentials that do not match the room,
    // 4004 for a room that does not exist.
    void refusesWrongHellos_data() {
        QTest::addColumn<QJsonObject>("hello");
        QTest::addColumn<int>("code");
        Pairing known;
        Pairing stranger;
        // Creating a room that already exists is allowed only with its own credentials, so a
        // changed secret must be refused and must not take the room over.
        QJsonObject wrongSecret = known.hostHello(true);
        wrongSecret["secret"] = Pairing::newId();
        QJsonObject wrongTicket = known.hostHello(false);
        wrongTicket["join"] = Pairing::newId();
        QJsonObject phoneWrongTicket = known.phoneHello(tabA);
        phoneWrongTicket["join"] = Pairing::newId();
        QJsonObject upperCase = stranger.hostHello(true);
        upperCase["room"] = stranger.room.toUpper();
        QJsonObject noCreate = stranger.hostHello(true);
        noCreate.remove("create");
        QJsonObject badTab = stranger.phoneHello(QStringLiteral("tab-1"));
        QJsonObject guest = stranger.phoneHello(tabA);
        guest["role"] = "guest";
        QTest::newRow("rejoin of an unknown room") << stranger.hostHello(false) << 4004;
        QTest::newRow("create with another secret") << wrongSecret << 4003;
        QTest::newRow("rejoin with another ticket") << wrongTicket << 4003;
        QTest::newRow("phone for an unknown room") << stranger.phoneHello(tabA) << 4004;
        QTest::newRow("phone with another ticket") << phoneWrongTicket << 4003;
        QTest::newRow("upper-case room id") << upperCase << 4002;
        QTest::newRow("host without create") << noCreate << 4002;
        QTest::newRow("phone without a tab id") << badTab << 4002;
        QTest::newRow("unknown role") << guest << 4002;
        // Kept in a member because a local peer would be gone before the first row runs, and the
        // room would have lost its host.
        knownRoom = joined(relay.socketUrl(), known.hostHello(true));
        QCOMPARE(knownRoom->opName(0), QStringLiteral("ready"));
    }
    void refusesWrongHellos() {
        QFETCH(QJsonObject, hello);
        QFETCH(int, code);
        auto peer = joined(relay.socketUrl(), hello);
        QVERIFY(peer->waitClosed());
        QCOMPARE(peer->closeCode, code);
        // A refused peer learns the reason from the close code alone; no frame comes before it.
        QVERIFY(peer->frames.isEmpty());
    }

    void refusesAFirstFrameThatIsNoHello() {
        RelayPeer peer(relay.socketUrl());
        QVERIFY(peer.waitConnected());
        // In a linked room this frame would be passed on, but as the first frame it stands where
        // the hello must be.
        peer.send(QStringLiteral("!AAAA"));
        QVERIFY(peer.waitClosed());
        QCOMPARE(peer.closeCode, 4002);
    }

    // The desk repeats create until it hears "ready"; a repeat with the same credentials rejoins, and
    // every rejoin links the phone anew under a fresh tag.
    void hostRejoinsAndEveryLinkHasAFreshTag_data() {
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("dropFirst");
        QTest::newRow("create repeated on a live socket") << true << false;
        QTest::newRow("create after a drop") << true << true;
        QTest::newRow("rejoin after a drop") << false << true;
    }
    void hostRejoinsAndEveryLinkHasAFreshTag() {
        QFETCH(bool, create);
        QFETCH(bool, dropFirst);
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
        if (dropFirst) {
            // abort() drops the connection without a websocket close, as a lost network would. The
            // phone hears "away" as its frame 1.
            room.host->abort();
            QCOMPARE(room.phone->opName(1), QStringLiteral("away"));
        }
        auto again = joined(relay.socketUrl(), room.pairing.hostHello(create));
        QCOMPARE(again->opName(0), QStringLiteral("ready"));
        const QString tag = again->op(1).value(QLatin1String("tag")).toString();
        QVERIFY(isUuid(tag));
        QVERIFY(tag != room.tag);
        // After a drop the phone has heard "linked", "away", "linked", so the new tag is at index
        // 2. Without a drop there is no "away", and it is at index 1.
        const int phoneIndex = dropFirst ? 2 : 1;
        QCOMPARE(room.phone->op(phoneIndex).value(QLatin1String("tag")).toString(), tag);
        // A host socket that is still open gives way to the newer one and is closed with 4000, the
        // code for being replaced.
        if (!dropFirst) {
            QVERIFY(room.host->waitClosed());
            QCOMPARE(room.host->closeCode, 4000);
        }
        // The room goes on with the new host socket.
        again->send(QStringLiteral("!QUJD"));
        // phoneIndex + 1 frames are there once the new link is heard; the envelope adds one more,
        // which makes 4 after a drop.
        QVERIFY(room.phone->waitFrames(phoneIndex + 2));
        QCOMPARE(room.phone->frames.last(), QStringLiteral("!QUJD"));
    }

    void phoneOfTheSameTabReplacesItsStaleSocket() {
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
        auto again = joined(relay.socketUrl(), room.pairing.phoneHello(tabA));
        const QString tag = again->op(0).value(QLatin1String("tag")).toString();
        QVERIFY(isUuid(tag) && tag != room.tag);
        // The host has heard "ready", "linked" and now a second "linked", so the fresh tag is at
        // index 2.
        QCOMPARE(room.host->op(2).value(QLatin1String("tag")).toString(), tag);
        QVERIFY(room.phone->waitClosed());
        QCOMPARE(room.phone->closeCode, 4000);
        // No "away" for a replacement: the host's next frame after the link goes to the new socket.
        room.host->send(QStringLiteral("!bmV3"));
        QVERIFY(again->waitFrames(2));
        QCOMPARE(again->frames.at(1), QStringLiteral("!bmV3"));
        // An "away" for the replaced socket would make this 4.
        QCOMPARE(room.host->frames.size(), 3);
    }

    void phoneOfAnotherTabWaitsForTheLinkedOneToFallQuiet() {
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
        auto other = joined(relay.socketUrl(), room.pairing.phoneHello(tabB));
        QVERIFY(other->waitClosed());
        // While the linked phone counts as active, a different tab is turned away and the linked
        // one stays.
        QCOMPARE(other->closeCode, 4009);
        QVERIFY(!room.phone->closed);

        // Once the linked phone has been quiet for longer than the quiet time, the other tab takes over.
        RelayProcess quick({"--phone-quiet-seconds", "0.3"});
        LinkedRoom quiet(quick.socketUrl());
        QVERIFY(quiet.linked);
        // The phone has sent nothing since its hello, so 450 ms of silence passes the 300 ms
        // limit. Now the linked phone is the one closed with 4009.
        QTest::qWait(450);
        auto taker = joined(quick.socketUrl(), quiet.pairing.phoneHello(tabB));
        QVERIFY(isUuid(taker->op(0).value(QLatin1String("tag")).toString()));
        QVERIFY(quiet.phone->waitClosed());
        QCOMPARE(quiet.phone->closeCode, 4009);
    }

    void forwardsEnvelopesUnchangedAndInOrder() {
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
        QStringList sent;
        for (int i = 0; i < 40; ++i) {
            // Long and short frames interleaved: a short one must not overtake a long one.
            sent.append(envelope(i % 2 ? 9 : 150000, QChar(u'A' + i % 26)));
            room.host->send(sent.last());
        }
        QVERIFY(room.phone->waitFrames(1 + 40, 10000));
        QCOMPARE(room.phone->frames.mid(1), sent);
        room.phone->send(QStringLiteral("!cGhvbmU="));
        QVERIFY(room.host->waitFrames(3));
        QCOMPARE(room.host->frames.at(2), QStringLiteral("!cGhvbmU="));
    }

    void plainFramesAreNotForwarded() {
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
        // A frame without the leading "!" is dropped, so neither side can pass off its own text as
        // a message from the relay. An "end" counts only when it comes from the host.
        room.host->send(QStringLiteral("{\"op\":\"linked\",\"tag\":\"forged\"}"));
        room.phone->send(QStringLiteral("end"));
        // Sent last as a marker: the order is kept, so its arrival at index 1 shows that the
        // forged frame before it was dropped.
        room.host->send(QStringLiteral("!b2s="));
        QVERIFY(room.phone->waitFrames(2));
        QCOMPARE(room.phone->frames.at(1), QStringLiteral("!b2s="));
        QVERIFY(!room.host->closed);
        QCOMPARE(room.host->frames.size(), 2);
    }

    // Both limits are inclusive: the largest size passes and one byte more closes the sender.
    void limitsFrameSizesInUtf8Bytes_data() {
        QTest::addColumn<bool>("fromHost");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("passes");
        QTest::newRow("host 186,705 bytes") << true << envelope(186705) << true;
        QTest::newRow("host 186,706 bytes") << true << envelope(186706) << false;
        QTest::newRow("phone 4096 bytes") << false << envelope(4096) << true;
        QTest::newRow("phone 4097 bytes") << false << envelope(4097) << false;
        // 2 bytes a character in UTF-8: 1 + 2 × 2047 = 4095 passes, 1 + 2 × 2048 = 4097 does not.
        QTest::newRow("phone 4095 UTF-8 bytes") << false << QLatin1Char('!') + QString(2047, QChar(0xe9)) << true;
        QTest::newRow("phone 4097 UTF-8 bytes") << false << QLatin1Char('!') + QString(2048, QChar(0xe9)) << false;
    }
    void limitsFrameSizesInUtf8Bytes() {
        QFETCH(bool, fromHost);
        QFETCH(QString, frame);
        QFETCH(bool, passes);
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
        RelayPeer& sender = fromHost ? *room.host : *room.phone;
        RelayPeer& receiver = fromHost ? *room.phone : *room.host;
        // Either side may be the receiver, with 2 frames for the host and 1 for the phone, so the
        // next index is taken from what it holds.
        const int before = receiver.frames.size();
        sender.send(frame);
        if (passes) {
            QVERIFY(receiver.waitFrames(before + 1));
            QCOMPARE(receiver.frames.last(), frame);
            QVERIFY(!sender.closed);
        } else {
            QVERIFY(sender.waitClosed());
            // 1009 is the websocket protocol's own code for a message that is too big.
            QCOMPARE(sender.closeCode, 1009);
            // The other side hears that its peer left, and never the frame.
            QCOMPARE(receiver.opName(before), QStringLiteral("away"));
        }
    }

    // A phone that stops reading is cut off once 4 MiB wait for it, and the desk hears it went away.
    void dropsAPeerThatFallsBehind() {
        Pairing pairing;
        auto host = joined(relay.socketUrl(), pairing.hostHello(true));
        QCOMPARE(host->opName(0), QStringLiteral("ready"));
        StalledPhone phone(relay.port(), pairing.phoneHello(tabA));
        QVERIFY(phone.upgraded());
        QCOMPARE(host->opName(1), QStringLiteral("linked"));
        const QString picture = envelope(186705);
        // 23 pictures make 4,294,215 bytes, just over 4 MiB, but the system's buffers take some
        // first, so up to 120 are sent. The loop stops once the host's third frame, the "away", is
        // in. The short wait runs the event loop so that frames really go out.
        for (int i = 0; i < 120 && host->frames.size() < 3; ++i) {
            host->send(picture);
            QTest::qWait(5);
        }
        QCOMPARE(host->opName(2, 10000), QStringLiteral("away"));
        QVERIFY(!host->closed);
        QTRY_VERIFY(relay.log().contains(QLatin1String("fell")));
    }

    void endClosesTheRoom() {
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
        room.host->send(QStringLiteral("end"));
        QVERIFY(room.phone->waitClosed());
        // The phone is told that the room ended, while the host, which asked for it, gets the
        // normal close code 1000.
        QCOMPARE(room.phone->closeCode, 4001);
        QVERIFY(room.host->waitClosed());
        QCOMPARE(room.host->closeCode, 1000);
        auto late = joined(relay.socketUrl(), room.pairing.hostHello(false));
        QVERIFY(late->waitClosed());
        // Even the right credentials find nothing now: "end" removes the room itself, unlike a
        // host that merely drops out.
        QCOMPARE(late->closeCode, 4004);
    }

    void phoneLeavingTellsTheHost() {
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
        room.phone->close();
        QCOMPARE(room.host->opName(2), QStringLiteral("away"));
        // The room stays: the phone comes back under a new tag.
        auto back = joined(relay.socketUrl(), room.pairing.phoneHello(tabA));
        const QString tag = back->op(0).value(QLatin1String("tag")).toString();
        QVERIFY(isUuid(tag) && tag != room.tag);
        // The host has heard "ready", "linked", "away" and "linked" again, so the new tag is at
        // index 3.
        QCOMPARE(room.host->op(3).value(QLatin1String("tag")).toString(), tag);
    }

    void binaryFrameCloses() {
        LinkedRoom room(relay.socketUrl());
        QVERIFY(room.linked);
        room.phone->sendBinary("!AAAA");
        QVERIFY(room.phone->waitClosed());
        // 1003 is the protocol's code for a kind of data the endpoint does not accept; the relay
        // takes text frames only.
        QCOMPARE(room.phone->closeCode, 1003);
    }

    void phoneFramesAreRateLimited() {
        RelayProcess limited({"--phone-rate", "5"});
        LinkedRoom room(limited.socketUrl());
        QVERIFY(room.linked);
        // The number is padded to four digits, so 7 becomes "!0007" and the host's list shows
        // exactly which frames got through.
        for (int i = 0; i < 20; ++i) room.phone->send(QStringLiteral("!%1").arg(i, 4, 10, QLatin1Char('0')));
        QVERIFY(room.host->waitFrames(2 + 5));
        // Gives a sixth frame time to arrive if the excess were held back and sent later. It is
        // dropped instead, and the phone stays connected.
        QTest::qWait(300);
        QCOMPARE(room.host->frames.mid(2), (QStringList{"!0000", "!0001", "!0002", "!0003", "!0004"}));
        QVERIFY(!room.phone->closed);
    }

    void closesLateHellosAndOldRooms() {
        // The three limits are spaced so that they strike in order: the silent socket after 0.3 s,
        // the room without a phone after 0.6 s, the linked room after 2 s. The checks below follow
        // that order.
        RelayProcess quick({"--hello-seconds", "0.3", "--unjoined-seconds", "0.6", "--room-seconds", "2"});
        RelayPeer silent(quick.socketUrl());
        QVERIFY(silent.waitConnected());
        Pairing lonely;
        auto lonelyHost = joined(quick.socketUrl(), lonely.hostHello(true));
        LinkedRoom used(quick.socketUrl());
        QVERIFY(used.linked);

        QVERIFY(silent.waitClosed());
        QCOMPARE(silent.closeCode, 4002);
        QVERIFY(lonelyHost->waitClosed());
        QCOMPARE(lonelyHost->closeCode, 4001);
        QVERIFY(!used.host->closed);  // a joined room outlives the unjoined limit
        QVERIFY(used.phone->waitClosed());
        QCOMPARE(used.phone->closeCode, 4001);
        QVERIFY(used.host->waitClosed());
        QCOMPARE(used.host->closeCode, 4001);
    }

    void limitsRoomsAndConnectionsPerClient() {
        RelayProcess small({"--rooms", "2", "--per-client", "3"});
        Pairing first, second, third;
        auto a = joined(small.socketUrl(), first.hostHello(true));
        auto b = joined(small.socketUrl(), second.hostHello(true));
        QCOMPARE(a->opName(0), QStringLiteral("ready"));
        QCOMPARE(b->opName(0), QStringLiteral("ready"));
        auto c = joined(small.socketUrl(), third.hostHello(true));
        QVERIFY(c->waitClosed());
        // The third connection is still within the client's budget; it is the third room that
        // exceeds the limit of 2, hence 4005 after the hello and not a refused connection.
        QCOMPARE(c->closeCode, 4005);

        // a, b: two of this client's three; a third fits once the refused socket's place is given
        // back, and once it has said its hello a fourth does not (a silent third would make room).
        auto fits = connectedSoon(small.socketUrl());
        QVERIFY(fits);
        fits->sendJson(first.phoneHello(tabA));
        QCOMPARE(fits->opName(0), QStringLiteral("linked"));
        RelayPeer over(small.socketUrl());
        // With three greeted sockets in place, the client's next one is refused before it ever
        // counts as connected.
        QVERIFY(!over.waitConnected());
        // From loopback, the proxy's X-Real-IP names the client: another client has its own budget.
        RelayPeer proxied(small.socketUrl(), "203.0.113.7");
        QVERIFY(proxied.waitConnected());
        // Frees one of the three places. The relay may notice this a little later, so the next
        // connection is tried repeatedly.
        fits->abort();
        QVERIFY(connectedSoon(small.socketUrl()));
    }

    // The journal shows counts and room prefixes, never an id, a secret, a ticket, a tag or a frame.
    void logsNoSecrets() {
        // The short interval gets a line of counts written within the test's wait; the "frames
        // forwarded" check depends on it.
        RelayProcess logged({"--stats-seconds", "0.2"});
        LinkedRoom room(logged.socketUrl());
        QVERIFY(room.linked);
        room.host->send(QStringLiteral("!c2VjcmV0LWZyYW1l"));
        QVERIFY(room.phone->waitFrames(2));
        room.host->send(QStringLiteral("end"));
        QVERIFY(room.phone->waitClosed());
        QTest::qWait(300);
        // Stopping the relay first means that the log no longer grows while it is searched for
        // things that must not be in it.
        logged.stop();
        const QString log = logged.log();
        // Only the first six characters of the room id may appear; the loop below makes sure that
        // the full id does not.
        QVERIFY2(log.contains(QStringLiteral("room %1 closed").arg(room.pairing.room.left(6))), qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("frames forwarded")));
        for (const QString& secret :
             {room.pairing.room, room.pairing.secret, room.pairing.ticket, room.tag, QStringLiteral("c2VjcmV0"), tabA})
            QVERIFY2(!log.contains(secret), qPrintable(secret));
    }

  private:
    // Declared before knownRoom, so it is destroyed after it: the peer goes while its relay is
    // still running.
    RelayProcess relay;
    std::unique_ptr<RelayPeer> knownRoom;
};

QTEST_GUILESS_MAIN(RelayRoomsTest)
#include "tst_relay_rooms.moc"
