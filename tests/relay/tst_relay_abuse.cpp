#include <QtTest>

#include "controller/DeskRig.h"
#include "relay/LocalRelay.h"
#include "relay/RelayPeer.h"
#include "remote/PhoneRemote.h"

#include <QTcpSocket>

// The relay under abuse, on its scripted clock, in the test's own process: a flood of rooms or of
// silent sockets from one address, a venue's many desks behind one address, the end of a pairing
// whose desk stayed away, unmasked client frames, and what the desk tells the operator of each.
namespace {

const QString tabA = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");

// Limits whose subject is not under test are set out of the way.
RelaySettings withoutSilence(RelaySettings settings = {}) {
    settings.hostSilenceSeconds = settings.phoneSilenceSeconds = 1e6;
    return settings;
}

std::unique_ptr<RelayPeer> hostOf(const LocalRelay& relay, const Pairing& pairing, const QByteArray& address,
                                  bool create = true) {
    return joined(relay.socketUrl(), pairing.hostHello(create), std::nullopt, address);
}
std::unique_ptr<RelayPeer> phoneOf(const LocalRelay& relay, const Pairing& pairing, const QByteArray& address) {
    return joined(relay.socketUrl(), pairing.phoneHello(tabA), std::nullopt, address);
}

// The first thing the relay said to a peer: an op, or "closed <code>".
QString answer(RelayPeer& peer) {
    if (!peer.waitAnswer()) return QStringLiteral("nothing");
    return peer.frames.isEmpty() ? QStringLiteral("closed %1").arg(peer.closeCode) : peer.opName(0);
}

// A desk with its phone linked, both from `address`.
struct Pair {
    Pair(const LocalRelay& relay, const QByteArray& address) {
        host = hostOf(relay, pairing, address);
        if (answer(*host) != QLatin1String("ready")) return;
        phone = phoneOf(relay, pairing, address);
        linked = phone->opName(0) == QLatin1String("linked") && host->opName(1) == QLatin1String("linked");
    }
    // A frame from the desk reaches the phone.
    bool carries(const QString& frame) {
        const int before = int(phone->frames.size());
        host->send(frame);
        return phone->waitFrames(before + 1) && phone->frames.last() == frame;
    }
    Pairing pairing;
    std::unique_ptr<RelayPeer> host;
    std::unique_ptr<RelayPeer> phone;
    bool linked = false;
};

// A websocket client written by hand, to send what QWebSocket never would.
class RawClient {
  public:
    explicit RawClient(quint16 port) {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { received_ += socket_.readAll(); });
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }
    // The handshake, waiting for the relay's 101.
    bool upgrade() {
        if (!QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, 5000)) return false;
        socket_.write(
            "GET /pellora-remote/ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        return QTest::qWaitFor([&] { return received_.contains("\r\n\r\n"); }, 5000) &&
               received_.startsWith("HTTP/1.1 101");
    }
    // One frame, masked or not, written `chunk` bytes at a time (0: at once).
    void send(quint8 opcode, const QByteArray& payload, bool masked, int chunk = 0) {
        QByteArray frame(1, char(0x80 | opcode));
        const char maskBit = masked ? char(0x80) : char(0);
        if (payload.size() < 126)
            frame.append(char(maskBit | payload.size()));
        else
            frame.append(char(maskBit | 126)).append(char(payload.size() >> 8)).append(char(payload.size() & 0xff));
        const QByteArray mask("\x37\xfa\x21\x3d", 4);
        if (masked) frame.append(mask);
        for (qsizetype i = 0; i < payload.size(); ++i)
            frame.append(masked ? char(payload[i] ^ mask[i % 4]) : payload[i]);
        for (qsizetype at = 0; at<frame.size(); at += chunk> 0 ? chunk : frame.size()) {
            socket_.write(frame.mid(at, chunk > 0 ? chunk : frame.size()));
            socket_.flush();
            if (chunk > 0) QTest::qWait(1);  // separate segments
        }
    }
    void sendJson(const QJsonObject& object, bool masked, int chunk = 0) {
        send(0x1, QJsonDocument(object).toJson(QJsonDocument::Compact), masked, chunk);
    }
    bool waitClosed() {
        return QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }
    // The relay's frames after the handshake, unmasked as a server's are: (opcode, payload).
    QList<QPair<int, QByteArray>> frames() const {
        QList<QPair<int, QByteArray>> list;
        qsizetype at = received_.indexOf("\r\n\r\n") + 4;
        while (at + 2 <= received_.size()) {
            int length = quint8(received_[at + 1]) & 0x7f;
            int header = 2;
            if (length == 126) {
                length = (quint8(received_[at + 2]) << 8) | quint8(received_[at + 3]);
                header = 4;
            }
            if (at + header + length > received_.size()) break;
            list.append({quint8(received_[at]) & 0x0f, received_.mid(at + header, length)});
            at += header + length;
        }
        return list;
    }
    int closeCode() const {
        for (const auto& [opcode, payload] : frames())
            if (opcode == 0x8 && payload.size() >= 2) return (quint8(payload[0]) << 8) | quint8(payload[1]);
        return 0;
    }

  private:
    QTcpSocket socket_;
    QByteArray received_;
};

// A plain GET of the phone page from `address`, through the proxy's header; its status, once answered.
class PageFetch {
  public:
    PageFetch(quint16 port, const QByteArray& address) {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { reply_ += socket_.readAll(); });
        QObject::connect(&socket_, &QTcpSocket::connected, [this, address] {
            socket_.write("GET /orvane-remote/ HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Real-IP: " + address + "\r\n\r\n");
        });
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }
    bool answered() const { return reply_.contains("\r\n\r\n"); }
    int status() const { return reply_.mid(9, 3).toInt(); }

  private:
    QTcpSocket socket_;
    QByteArray reply_;
};

// The desk's remote against the local relay, on its own manual clock.
struct LocalDesk {
    explicit LocalDesk(const LocalRelay& relay)
        : remote(*rig.desk, clock, rig.defaults, QStringLiteral("http://%1").arg(relay.origin())) {}
    bool waitStatus(const QString& text) {
        return QTest::qWaitFor([&] { return remote.status() == text; }, 5000);
    }
    DeskRig rig;
    ManualClock clock{0};
    PhoneRemote remote;
};

}  // namespace

class RelayAbuseTest : public QObject {
    Q_OBJECT
  private slots:
    void floodFromOneAddressLeavesOthersPairing_data() {
        QTest::addColumn<QList<QByteArray>>("flooders");
        QTest::addColumn<QByteArray>("other");
        QTest::newRow("one IPv4 address") << QList<QByteArray>{"203.0.113.9"} << QByteArray("198.51.100.2");
        QTest::newRow("addresses of one IPv6 /64")
            << QList<QByteArray>{"2001:db8:1:2::a", "2001:db8:1:2::b", "2001:db8:1:2:ffff::1"}
            << QByteArray("2001:db8:1:3::1");
    }
    // Open a room, join it as its own phone, close both, again and again: the address holds its 8
    // rooms and is refused with 4006 after that, and a desk of another address pairs at once.
    void floodFromOneAddressLeavesOthersPairing() {
        QFETCH(QList<QByteArray>, flooders);
        QFETCH(QByteArray, other);
        RelaySettings settings = withoutSilence();
        settings.rooms = 20;
        LocalRelay relay(settings);
        QVERIFY(relay.listening);
        int ready = 0;
        int refused = 0;
        for (int i = 0; i < 40; ++i) {
            const QByteArray address = flooders.at(i % flooders.size());
            Pairing pairing;
            auto host = hostOf(relay, pairing, address);
            const QString first = answer(*host);
            if (first == QLatin1String("ready")) {
                ++ready;
                auto phone = phoneOf(relay, pairing, address);
                QCOMPARE(phone->opName(0), QStringLiteral("linked"));
                phone->abort();
                host->abort();
            } else {
                QCOMPARE(first, QStringLiteral("closed 4006"));
                ++refused;
            }
        }
        QCOMPARE(ready, settings.roomsPerClient);
        QCOMPARE(refused, 40 - settings.roomsPerClient);
        QCOMPARE(relay.listener.rooms().roomCount(), settings.roomsPerClient);

        Pair desk(relay, other);
        QVERIFY(desk.linked);
        QVERIFY(desk.carries(QStringLiteral("!c3RhdGU=")));

        // Rooms whose desk stayed away past the grace are counted out: the flooder may open one again.
        relay.clock.advance(settings.graceSeconds + 1);
        QCOMPARE(relay.listener.rooms().roomCount(), 1);
        Pairing again;
        auto host = hostOf(relay, again, flooders.first());
        QCOMPARE(answer(*host), QStringLiteral("ready"));
        QVERIFY(desk.carries(QStringLiteral("!c3RpbGw=")));
    }

    // A venue behind one NAT address: eight desks with their phones, a phone loading the page while
    // they run, a desk that crashed and came back within the grace; a ninth desk is refused until a
    // crashed desk's room has been counted out.
    void venueRunsItsDesks() {
        const QByteArray venue = "192.0.2.50";
        LocalRelay relay(withoutSilence());
        QVERIFY(relay.listening);
        std::vector<std::unique_ptr<Pair>> desks;
        for (int i = 0; i < relay.settings.roomsPerClient; ++i) {
            desks.push_back(std::make_unique<Pair>(relay, venue));
            QVERIFY2(desks.back()->linked, qPrintable(QString::number(i)));
        }
        std::vector<std::unique_ptr<PageFetch>> assets;
        for (int i = 0; i < 10; ++i) assets.push_back(std::make_unique<PageFetch>(relay.listener.port(), venue));
        QVERIFY(QTest::qWaitFor(
            [&] { return std::all_of(assets.begin(), assets.end(), [](auto& a) { return a->answered(); }); }, 5000));
        for (const auto& asset : assets) QCOMPARE(asset->status(), 200);
        for (auto& desk : desks) QVERIFY(desk->carries(QStringLiteral("!cGFnZQ==")));

        Pairing ninth;
        auto refusedHost = hostOf(relay, ninth, venue);
        QCOMPARE(answer(*refusedHost), QStringLiteral("closed 4006"));

        // A desk drops and rejoins within the grace: same room, its phone linked anew.
        Pair& crashed = *desks.front();
        crashed.host->abort();
        QCOMPARE(crashed.phone->opName(2), QStringLiteral("away"));
        relay.clock.advance(relay.settings.graceSeconds - 1);
        auto back = hostOf(relay, crashed.pairing, venue, false);
        QCOMPARE(answer(*back), QStringLiteral("ready"));
        QCOMPARE(back->opName(1), QStringLiteral("linked"));
        QCOMPARE(crashed.phone->opName(3), QStringLiteral("linked"));

        // Another never comes back: once its grace is over, the ninth desk gets its room.
        desks.back()->host->abort();
        QCOMPARE(desks.back()->phone->opName(2), QStringLiteral("away"));
        relay.clock.advance(relay.settings.graceSeconds + 1);
        QVERIFY(desks.back()->phone->waitClosed());
        QCOMPARE(desks.back()->phone->closeCode, 4001);
        auto ninthAgain = hostOf(relay, ninth, venue);
        QCOMPARE(answer(*ninthAgain), QStringLiteral("ready"));
        QVERIFY(!back->closed && !desks.at(1)->host->closed);
    }

    // Sockets that never say their hello cannot hold an address's budget: a socket that completes
    // its hello closes the oldest silent one, and at twice the budget a newcomer does at once.
    void silentSocketsMakeRoom() {
        RelaySettings settings = withoutSilence();
        settings.connectionsPerClient = 3;
        LocalRelay relay(settings);
        QVERIFY(relay.listening);
        const QByteArray address = "203.0.113.20";
        std::vector<std::unique_ptr<RelayPeer>> silent;
        for (int i = 0; i < 3; ++i) {
            silent.push_back(std::make_unique<RelayPeer>(relay.socketUrl(), address));
            QVERIFY(silent.back()->waitConnected());
        }
        // Over the budget, let in while silent sockets are there; its hello displaces the oldest.
        Pair desk(relay, address);
        QVERIFY(desk.linked);
        QVERIFY(silent.at(0)->waitClosed());
        QCOMPARE(silent.at(0)->closeCode, 4002);
        QVERIFY(silent.at(1)->waitClosed());  // the phone's hello displaced the next
        QVERIFY(!silent.at(2)->closed);

        // At twice the budget, each newcomer closes the oldest silent socket on arrival.
        std::vector<std::unique_ptr<RelayPeer>> more;
        for (int i = 0; i < 4; ++i) {
            more.push_back(std::make_unique<RelayPeer>(relay.socketUrl(), address));
            QVERIFY(more.back()->waitConnected());
        }
        QVERIFY(silent.at(2)->waitClosed());
        QVERIFY(std::none_of(more.begin(), more.end(), [](auto& peer) { return peer->closed; }));
        QVERIFY(desk.carries(QStringLiteral("!bGl2ZQ==")));

        // Silent sockets are closed at the hello limit anyway, and then a budget of greeted sockets
        // refuses the next connection.
        relay.clock.advance(settings.helloSeconds + 1);
        for (auto& peer : more) {
            QVERIFY(peer->waitClosed());
            QCOMPARE(peer->closeCode, 4002);
        }
        QTRY_COMPARE(relay.listener.budget().open(QString::fromLatin1(address)), 2);  // the relay saw them go
        Pairing second;
        auto third = hostOf(relay, second, address);
        QCOMPARE(answer(*third), QStringLiteral("ready"));
        RelayPeer over(relay.socketUrl(), address);
        QVERIFY(!over.waitConnected());
    }

    // A desk that pings every 4 s and a phone that sends every 2 s stay; silent for longer than about
    // three times that, each is closed with 4007 and its place freed.
    void silentPeersAreClosed() {
        LocalRelay relay;
        QVERIFY(relay.listening);
        Pair pair(relay, "198.51.100.30");
        QVERIFY(pair.linked);
        for (int i = 0; i < 5; ++i) {  // 20 s of clock time, each alive
            relay.clock.advance(4);
            QVERIFY(pair.host->ping());
            pair.phone->send(QStringLiteral("!cGluZw=="));
            QVERIFY(pair.host->waitFrames(3 + i));
        }
        // The phone falls silent: closed after its limit; the desk hears it went.
        relay.clock.advance(relay.settings.phoneSilenceSeconds - 1);
        QVERIFY(pair.host->ping());
        QVERIFY(!pair.phone->closed);
        relay.clock.advance(2);
        QVERIFY(pair.phone->waitClosed());
        QCOMPARE(pair.phone->closeCode, 4007);
        QVERIFY(pair.host->waitOp(QStringLiteral("away")));
        // Then the desk: its room waits for it within the grace.
        relay.clock.advance(relay.settings.hostSilenceSeconds + 1);
        QVERIFY(pair.host->waitClosed());
        QCOMPARE(pair.host->closeCode, 4007);
        auto back = hostOf(relay, pair.pairing, "198.51.100.30", false);
        QCOMPARE(answer(*back), QStringLiteral("ready"));
    }

    void deskAwayPastTheGraceEndsThePairing_data() {
        QTest::addColumn<bool>("withinGrace");
        QTest::newRow("back within the grace: the pairing goes on") << true;
        QTest::newRow("back after the grace: the phone and the desk are told it ended") << false;
    }
    // The real desk remote, paired through the relay, loses its connection; its phone waits.
    void deskAwayPastTheGraceEndsThePairing() {
        QFETCH(bool, withinGrace);
        LocalRelay relay(withoutSilence());
        QVERIFY(relay.listening);
        LocalDesk desk(relay);
        desk.remote.start();
        QVERIFY(QTest::qWaitFor([&] { return !desk.remote.qr().isNull(); }, 5000));
        Pairing pairing;
        pairing.room = desk.remote.room;
        pairing.ticket = desk.remote.ticket;
        auto phone = phoneOf(relay, pairing, "198.51.100.40");
        QCOMPARE(phone->opName(0), QStringLiteral("linked"));
        QVERIFY(QTest::qWaitFor([&] { return !desk.remote.link.isEmpty(); }, 5000));

        desk.remote.socket->abort();  // the uplink fails; the desk's back-off waits on its clock
        QVERIFY(phone->waitOp(QStringLiteral("away")));
        relay.clock.advance(withinGrace ? relay.settings.graceSeconds - 1 : relay.settings.graceSeconds + 1);
        if (!withinGrace) {
            QVERIFY(phone->waitClosed());
            QCOMPARE(phone->closeCode, 4001);  // the page: "本次遥控已结束，请重新扫码"
        }
        desk.clock.advance(1);
        if (withinGrace) {
            QVERIFY(phone->waitOp(QStringLiteral("linked"), 2));
            QVERIFY(QTest::qWaitFor([&] { return !desk.remote.link.isEmpty(); }, 5000));
            QVERIFY(desk.remote.active && desk.remote.paired);
        } else {
            QVERIFY(desk.waitStatus(QStringLiteral("本次遥控已结束，请重新开启")));
            QVERIFY(!desk.remote.active);
        }
    }

    void deskNamesTheRefusal_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("retrying");  // empty: refused at the page check, no retry
        QTest::addColumn<QString>("final");
        QTest::newRow("the relay is full: 4005")
            << "relay" << QStringLiteral("中转服务繁忙，正在重试") << QStringLiteral("中转服务繁忙，请稍后重试");
        QTest::newRow("this address holds its rooms: 4006")
            << "rooms" << QStringLiteral("本网络开启的遥控过多，正在重试")
            << QStringLiteral("本网络开启的遥控过多，请先结束不用的遥控再重试");
        QTest::newRow("this address holds its connections: 429")
            << "connections" << QString() << QStringLiteral("本网络连接中转服务的设备过多，请稍后重试");
    }
    // Each refusal for load reaches the operator as its own sentence, not as a network failure.
    void deskNamesTheRefusal() {
        QFETCH(QString, cause);
        QFETCH(QString, retrying);
        QFETCH(QString, final);
        RelaySettings settings = withoutSilence();
        if (cause == "relay") settings.rooms = 2;
        if (cause == "rooms") settings.roomsPerClient = 2;
        if (cause == "connections") settings.connectionsPerClient = 2;
        LocalRelay relay(settings);
        QVERIFY(relay.listening);
        // Two rooms held: from another address for a full relay, else from the desk's own (loopback,
        // with no proxy header).
        const QByteArray filler = cause == "relay" ? QByteArray("203.0.113.60") : QByteArray();
        std::vector<std::unique_ptr<RelayPeer>> held;
        for (int i = 0; i < 2; ++i) {
            Pairing pairing;
            held.push_back(hostOf(relay, pairing, filler));
            QCOMPARE(answer(*held.back()), QStringLiteral("ready"));
        }
        LocalDesk desk(relay);
        desk.remote.start();
        if (!retrying.isEmpty()) {
            QVERIFY2(desk.waitStatus(retrying), qPrintable(desk.remote.status()));
            desk.clock.advance(1);
            QVERIFY(desk.waitStatus(retrying));
            QCOMPARE(desk.remote.failures, 2);
            desk.clock.advance(2);
        }
        QVERIFY2(desk.waitStatus(final), qPrintable(desk.remote.status()));
        QVERIFY(!desk.remote.active);
    }

    void unmaskedFramesClose_data() {
        QTest::addColumn<bool>("helloFirst");
        QTest::addColumn<int>("opcode");
        QTest::newRow("an unmasked hello") << false << 0x1;
        QTest::newRow("an unmasked ping") << false << 0x9;
        QTest::newRow("an unmasked frame after a masked hello") << true << 0x1;
    }
    // RFC 6455: a server closes the connection on an unmasked client frame, with 1002, and acts on
    // nothing in it.
    void unmaskedFramesClose() {
        QFETCH(bool, helloFirst);
        QFETCH(int, opcode);
        LocalRelay relay;
        QVERIFY(relay.listening);
        Pairing pairing;
        RawClient client(relay.listener.port());
        QVERIFY(client.upgrade());
        if (helloFirst) {
            client.sendJson(pairing.hostHello(true), true, 3);  // masked, in pieces: it passes
            QVERIFY(QTest::qWaitFor([&] { return !client.frames().isEmpty(); }, 5000));
            QCOMPARE(client.frames().first().second, QByteArray("{\"op\":\"ready\"}"));
            client.sendJson({{"op", "x"}}, false);
        } else if (opcode == 0x1) {
            client.sendJson(pairing.hostHello(true), false);
        } else {
            client.send(quint8(opcode), "ping", false);
        }
        QVERIFY(client.waitClosed());
        QCOMPARE(client.closeCode(), 1002);
        if (!helloFirst) QCOMPARE(relay.listener.rooms().roomCount(), 0);
    }
};

QTEST_GUILESS_MAIN(RelayAbuseTest)
#include "tst_relay_abuse.moc"
