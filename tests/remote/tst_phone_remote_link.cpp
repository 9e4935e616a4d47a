/*
 * Takes the phone remote's connection through its life: the check of the phone page, the making of
 * the room, drops and reconnections, expiry and the end of a pairing. Most tests play the relay
 * themselves through ScriptedLink and decide how it answers the page request and each hello; the
 * others run against the real relay. Time limits follow a manual clock, while network traffic
 * takes real time. The tests therefore wait until the remote shows that a step has been handled
 * before they move the clock again, since a delay counts from that moment.
 */
#include "relay/RelayProcess.h"
#include "remote/PairedDesk.h"
#include "remote/ScriptedRelay.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

namespace {

// The tests tell the remote's states apart by these sentences, so they have to match its status
// texts character for character.
const QString checking = QStringLiteral("正在检查手机页面");
const QString pageRefused = QStringLiteral("手机页面未就绪，请检查网络或部署投屏遥控网页");
const QString waitingForScan = QStringLiteral("等待手机扫码");
// waitDropped depends on this text to recognise a pending reconnection.
const QString dropped = QStringLiteral("连接中断，正在重连");

// The desk's remote against the scripted relay, on the manual clock from zero.
struct ScriptedLink {
    ScriptedLink() : remote(*rig.desk, clock, rig.defaults, relay.base()) {}

    // Starts a pairing and waits until the relay has confirmed the room.
    bool startReady() {
        // The wait also ends when the pairing does, so a refused page returns false at once
        // instead of after 5 s. The QR code appears only when the room is ready.
        remote.start();
        return QTest::qWaitFor([&] { return !remote.qr().isNull() || !remote.active; }, 5000) && remote.active;
    }
    // Waits until a drop has been handled: no socket, the reconnection pending.
    bool waitDropped() {
        // The status is needed besides the missing socket. It changes as soon as the retry begins,
        // so a call made after advancing the clock waits for the new drop and does not return on
        // the old one.
        return QTest::qWaitFor([&] { return !remote.socket && remote.active && remote.status() == dropped; }, 5000);
    }
    // The relay links a phone under `tag`; the desk's hello to it is sealed for that tag.
    bool link(const QString& tag) {
        // Returns when the desk has taken over the tag. Its hello may still be on the way, so
        // callers that need the hello wait for it themselves.
        relay.last().sendJson({{"op", "linked"}, {"tag", tag}});
        return QTest::qWaitFor([&] { return remote.link == tag; }, 5000);
    }
    // The desk's envelopes to the phone on the newest socket, opened.
    QList<QJsonObject> opened(const QString& tag) {
        // The socket's texts also hold the plain hello to the relay, and may hold envelopes for
        // another tag. Neither opens under this key and tag, so both are passed over. The list is
        // rebuilt from the start of the connection on each call, so its size is a running total.
        QList<QJsonObject> messages;
        for (const QString& text : relay.last().texts) {
            const auto box = RemoteEnvelope::unframe(text);
            const auto plain = box ? RemoteEnvelope::open(
                                         key(), RemoteEnvelope::authenticatedData(RemoteEnvelope::deskLabel, tag), *box)
                                   : std::nullopt;
            if (plain) messages << QJsonDocument::fromJson(*plain).object();
        }
        return messages;
    }
    // The pairing code is the key written in hex.
    QByteArray key() const { return QByteArray::fromHex(remote.code.toLatin1()); }
    // Seals as the phone does, under phoneLabel; opened reads the other direction, under
    // deskLabel.
    QString sealed(const QJsonObject& request, const QString& tag) const {
        return RemoteEnvelope::frame(
            *RemoteEnvelope::seal(key(), RemoteEnvelope::authenticatedData(RemoteEnvelope::phoneLabel, tag),
                                  QJsonDocument(request).toJson(QJsonDocument::Compact)));
    }

    DeskRig rig;
    ManualClock clock{0};
    ScriptedRelay relay;
    // Declared last, so it is built after the rig, clock and relay it is given and destroyed
    // before them.
    PhoneRemote remote;
};

// A request sealed for `tag` whose envelope frame is exactly `bytes` long, padded in "seen".
QString frameOfSize(const ScriptedLink& link, const QString& tag, QJsonObject request, int bytes) {
    // Base64 turns 3 bytes into 4 characters, so the frame grows in jumps and some sizes cannot be
    // hit; for those the result is empty. Sizes 4 apart, such as 4093 and 4097, are one whole
    // group apart, so when one can be reached the other can too.
    for (int pad = 0; pad < bytes; ++pad) {
        // Replaces the padding of the previous round, so the request holds exactly pad letters and
        // not their sum.
        request.insert(QStringLiteral("seen"), QString(pad, QLatin1Char('x')));
        const QString frame = link.sealed(request, tag);
        if (frame.size() == bytes) return frame;
        if (frame.size() > bytes) break;
    }
    return {};
}

}  // namespace

class PhoneRemoteLinkTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QVERIFY(relay_.port() != 0); }

    void pageAnswers_data() {
        QTest::addColumn<QByteArray>("answer");  // empty: the page never answers
        QTest::addColumn<bool>("stopDuringCheck");
        QTest::addColumn<QString>("status");
        QTest::newRow("200 with the marker") << ScriptedRelay::markedPage() << false << waitingForScan;
        // The redirect is not followed: the answer counts as it is, whatever the target holds.
        QTest::newRow("302 to a marked page")
            << ScriptedRelay::pageAnswer(302, "", "Location: /moved/\r\n") << false << pageRefused;
        QTest::newRow("404 with the marker")
            << ScriptedRelay::pageAnswer(404, "<html>talvik-orvane-v1</html>") << false << pageRefused;
        QTest::newRow("200 without the marker")
            << ScriptedRelay::pageAnswer(200, "<html>另一个网站</html>") << false << pageRefused;
        // Too many connections from one network has its own sentence, so that the user is not told
        // to look at the page's deployment.
        QTest::newRow("429: this network holds its connections")
            << ScriptedRelay::pageAnswer(429, "") << false
            << QStringLiteral("本网络连接中转服务的设备过多，请稍后重试");
        // An empty answer keeps the request open, which leaves it to the remote's own time limit
        // or to stop to end the check.
        QTest::newRow("no answer in 8 s") << QByteArray() << false << pageRefused;
        QTest::newRow("stop during the check") << QByteArray() << true << QStringLiteral("未开启");
    }
    // Only a direct 200 that carries the marker opens a room; anything else ends the pairing.
    void pageAnswers() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, stopDuringCheck);
        QFETCH(QString, status);
        ScriptedLink link;
        link.relay.page = answer;
        link.remote.start();
        QCOMPARE(link.remote.status(), checking);
        if (answer.isEmpty()) {
            // The clock may move only when the request has reached the relay; otherwise the test
            // would not show a page that was asked and stayed silent.
            QVERIFY(QTest::qWaitFor([&] { return link.relay.pageRequests == 1; }, 5000));
            // At 7.5 s the check is still running; the further 0.5 s below brings it to 8 s, where
            // it is given up.
            link.clock.advance(7.5);
            QTest::qWait(20);
            QCOMPARE(link.remote.status(), checking);
            if (stopDuringCheck) {
                // Stopping comes first, so the page's good answer finds a pairing that has ended
                // and must not open a room.
                link.remote.stop();
                link.relay.releasePage();  // the late answer is a marked page
            } else {
                link.clock.advance(0.5);
            }
        }
        QTRY_COMPARE(link.remote.status(), status);
        QTest::qWait(50);  // room for a late completion to do harm
        QCOMPARE(link.remote.status(), status);
        const bool opens = status == waitingForScan;
        QCOMPARE(bool(link.remote.active), opens);
        // Counts socket connections: a refused, unanswered or stopped check must not even try to
        // connect.
        QCOMPARE(link.relay.upgrades, opens ? 1 : 0);
        // An empty string is contained in any text, so an ended pairing with no room would pass
        // the first half alone.
        QCOMPARE(link.remote.pairingURL().contains(link.remote.room) && !link.remote.room.isEmpty(), opens);
    }

    // After the room is confirmed, every drop reconnects after min(failures, 5) seconds.
    void backOffAfterTheRoomIsConfirmed() {
        ScriptedLink link;
        link.relay.onHello = [&](ScriptedRelay::Peer& peer, const QJsonObject&) {
            peer.sendJson({{"op", "ready"}});
            // Set before the close, so that the very first retry already finds the relay out of
            // reach.
            link.relay.refuse = true;  // from now on the relay is out of reach
            peer.close(1011);
        };
        link.remote.start();
        QVERIFY(link.waitDropped());
        QVERIFY(link.remote.created);
        int upgrades = link.relay.upgrades;
        int failures = 1;
        // The sixth wait shows the cap: after 6 failures the delay is still 5 s. Each round stops
        // half a second early to prove that no attempt is made yet, then completes the wait.
        for (const double wait : {1.0, 2.0, 3.0, 4.0, 5.0, 5.0}) {
            QCOMPARE(link.remote.failures, failures);
            link.clock.advance(wait - 0.5);
            QTest::qWait(20);
            QVERIFY2(!link.remote.socket, qPrintable(QStringLiteral("early after %1 s").arg(wait - 0.5)));
            link.clock.advance(0.5);
            QCOMPARE(link.remote.status(), QStringLiteral("正在重连，电脑可正常播放"));
            // A refused attempt is counted too, so this proves that the retry took place before
            // the next drop is awaited.
            QVERIFY(link.relay.waitUpgrades(++upgrades));
            QVERIFY(link.waitDropped());
            ++failures;
        }
        // Seven drops in a row have not ended the pairing, because the room had been confirmed
        // once.
        QVERIFY(link.remote.active);
    }

    // Before the first "ready" the third failure ends the pairing.
    void thirdFailureBeforeTheRoomEnds() {
        ScriptedLink link;
        // Refusing from the start means that "ready" is never received, which is what makes the
        // failures count towards the end.
        link.relay.refuse = true;
        link.remote.start();
        QVERIFY(link.waitDropped());
        QCOMPARE(link.remote.failures, 1);
        link.clock.advance(1);
        QVERIFY(link.waitDropped());
        QCOMPARE(link.remote.failures, 2);
        link.clock.advance(2);
        QTRY_VERIFY(!link.remote.active);
        QCOMPARE(link.remote.status(), QStringLiteral("无法连接中转服务，请检查网络和服务状态"));
        // The first attempt and the retries after 1 s and 2 s.
        QCOMPARE(link.relay.upgrades, 3);
        // The longest delay is 5 s, so 10 s would bring out a retry that was still pending.
        link.clock.advance(10);
        QTest::qWait(20);
        QCOMPARE(link.relay.upgrades, 3);
    }

    // The hello asks to create the room until the relay has confirmed it, then only rejoins.
    void createTrueThenFalse() {
        ScriptedLink link;
        link.relay.onHello = [&](ScriptedRelay::Peer& peer, const QJsonObject&) {
            // The number of peers tells which connection this is: the first is lost before
            // "ready", the second is confirmed and then lost, and the third stays up.
            if (link.relay.peers.size() == 1) {
                peer.close(1011);  // lost before "ready"
            } else {
                peer.sendJson({{"op", "ready"}});
                if (link.relay.peers.size() == 2) peer.close(1011);
            }
        };
        link.remote.start();
        QVERIFY(link.waitDropped());
        link.clock.advance(1);
        QVERIFY(link.waitDropped());
        QVERIFY(link.remote.created);
        QCOMPARE(link.remote.failures, 1);  // "ready" reset the count
        // As the count is back at 1, the third attempt is due after 1 s; without the reset it
        // would be 2 s.
        link.clock.advance(1);
        QVERIFY(link.relay.waitHellos(3));
        const auto hellos = link.relay.hellos();
        QCOMPARE(hellos.at(0).value("create"), QJsonValue(true));
        QCOMPARE(hellos.at(1).value("create"), QJsonValue(true));
        QCOMPARE(hellos.at(2).value("create"), QJsonValue(false));
        // Room, secret and ticket stay the same in all three hellos, so a rejoin names the same
        // room and proves itself with the same secret.
        for (const QJsonObject& hello : hellos) {
            QCOMPARE(hello.value("role").toString(), QStringLiteral("host"));
            QCOMPARE(hello.value("room").toString(), link.remote.room);
            QCOMPARE(hello.value("secret").toString(), link.remote.secret);
            QCOMPARE(hello.value("join").toString(), link.remote.ticket);
            QVERIFY(!hello.contains("key") && !hello.contains("code"));  // the key never goes to the relay
        }
    }

    // After 4001, 4003 and 4004 joining again is pointless, so they end the pairing. The other two
    // codes count as an ordinary drop and lead to a retry.
    void closeCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("ends");
        QTest::newRow("4001 room ended") << 4001 << true;
        QTest::newRow("4003 wrong secret") << 4003 << true;
        QTest::newRow("4004 no such room") << 4004 << true;
        QTest::newRow("4002 no hello in time") << 4002 << false;
        QTest::newRow("1000 normal") << 1000 << false;
    }
    void closeCodes() {
        QFETCH(int, code);
        QFETCH(bool, ends);
        ScriptedLink link;
        QVERIFY(link.startReady());
        link.relay.last().close(quint16(code));
        if (ends) {
            QTRY_VERIFY(!link.remote.active);
            QCOMPARE(link.remote.status(), QStringLiteral("本次遥控已结束，请重新开启"));
            // The room is forgotten with the pairing, so a later start cannot return to it.
            QVERIFY(link.remote.room.isEmpty());
        } else {
            QVERIFY(link.waitDropped());
            QCOMPARE(link.remote.failures, 1);
            // The QR code is hidden while the desk is away from the relay.
            QVERIFY(link.remote.qr().isNull());
        }
        // One second is the delay after a first failure. It brings the retry after a drop and must
        // bring nothing after an end.
        link.clock.advance(1);
        if (ends) {
            QTest::qWait(20);
            QCOMPARE(link.relay.upgrades, 1);
        } else {
            QVERIFY(link.relay.waitHellos(2));
            QCOMPARE(link.relay.hellos().at(1).value("create"), QJsonValue(false));
        }
    }

    void realRelayEndsThePairing_data() {
        QTest::addColumn<bool>("restart");
        QTest::newRow("the room expired at the relay: 4001") << false;
        QTest::newRow("the relay restarted, no such room: 4004") << true;
    }
    // The real relay's own closes: a room it let expire, and a rejoin after it lost its rooms.
    void realRelayEndsThePairing() {
        QFETCH(bool, restart);
        // The 0.3 s run in real time at the relay. The remote's clock stays at 0 in that row, so
        // the end can only come from the relay's close and not from the remote's own expiry.
        auto relay = std::make_unique<RelayProcess>(
            restart ? QStringList{} : QStringList{QStringLiteral("--unjoined-seconds"), QStringLiteral("0.3")});
        QVERIFY(relay->port() != 0);
        // Kept for the second relay, which has to listen on the same port because the remote goes
        // on using the address it was built with.
        const quint16 port = relay->port();
        DeskRig rig;
        ManualClock clock{0};
        PhoneRemote remote(*rig.desk, clock, rig.defaults, QStringLiteral("http://%1").arg(relay->origin()));
        remote.start();
        QVERIFY(QTest::qWaitFor([&] { return !remote.qr().isNull(); }, 5000));
        if (restart) {
            relay->stop();
            // The drop must have been handled before the clock moves, or the retry would not be
            // pending yet.
            QVERIFY(QTest::qWaitFor([&] { return !remote.socket && remote.status() == dropped; }, 5000));
            relay = std::make_unique<RelayProcess>(QStringList{QStringLiteral("--port"), QString::number(port)});
            QCOMPARE(relay->port(), port);
            clock.advance(1);  // the rejoin: "create" false for a room the new relay never had
        }
        QVERIFY(QTest::qWaitFor([&] { return !remote.active; }, 5000));
        QCOMPARE(remote.status(), QStringLiteral("本次遥控已结束，请重新开启"));
    }

    void expiry_data() {
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<double>("limit");
        QTest::newRow("never linked: 600 s") << false << 600.0;
        QTest::newRow("linked, then away: 28,800 s") << true << 28800.0;
    }
    // Counted from the room's making, not from the page check; a healthy connection does not delay it.
    void expiry() {
        QFETCH(bool, claimed);
        QFETCH(double, limit);
        ScriptedLink link;
        // With no page set, the request stays open until releasePage, so the check can be made to
        // last.
        link.relay.page.clear();
        link.remote.start();
        QVERIFY(QTest::qWaitFor([&] { return link.relay.pageRequests == 1; }, 5000));
        // Stays below the 8 s after which the check would be given up.
        link.clock.advance(5);  // the page takes 5 s to answer
        link.relay.releasePage();
        QVERIFY(QTest::qWaitFor([&] { return !link.remote.qr().isNull(); }, 5000));
        // The clock began at 0 and the check took 5 s, so the unclaimed pairing runs until 605 and
        // the claimed one until 28,805.
        QCOMPARE(link.remote.began, 5.0);
        if (claimed) {
            QVERIFY(link.link(QUuid::createUuid().toString(QUuid::WithoutBraces)));
            // The phone leaves, but claimed stays set and the longer limit goes on applying.
            link.relay.last().sendJson({{"op", "away"}});
            QTRY_COMPARE(link.remote.status(), QStringLiteral("手机已离线，等待重连"));
            QVERIFY(link.remote.claimed);
        }
        // Moves the clock while the connection is kept alive; a plain jump of this length would
        // count as silence from the relay and cause a drop.
        advanceAlive(link.remote, link.clock, limit);
        // At exactly the limit the pairing still holds; it ends when the limit has been passed.
        QVERIFY(link.remote.active);
        QCOMPARE(link.relay.peers.size(), size_t(1));  // the connection stayed up all along
        link.clock.advance(0.5);
        QVERIFY(!link.remote.active);
        QCOMPARE(link.remote.status(), QStringLiteral("配对已到期，请重新开启"));
        QVERIFY(QTest::qWaitFor([&] { return link.relay.last().texts.contains(QStringLiteral("end")); }, 5000));
    }

    // A phone that stops sending: not answering after more than 6 s, the connection rebuilt after
    // more than 12 s; the real relay then links the phone again under a new tag.
    void phoneSilences() {
        PairedDesk desk(relay_);
        QVERIFY(desk.goLive());
        const QString firstTag = desk.remote.link;
        // Kept only to compare addresses: the same pointer later shows that the connection has not
        // been rebuilt. It must not be used once the remote has dropped the socket.
        QWebSocket* socket = desk.remote.socket.get();
        // The relay goes on answering here, so only the phone's silence adds up: online at 6 s,
        // offline at 6.5 s, the same socket at 12 s and none at 12.5 s.
        advanceAlive(desk.remote, desk.clock, 6);
        QVERIFY(desk.remote.online);
        QCOMPARE(desk.remote.status(), QStringLiteral("手机已连接"));
        advanceAlive(desk.remote, desk.clock, 0.5);
        QVERIFY(!desk.remote.online);
        QCOMPARE(desk.remote.status(), QStringLiteral("手机暂未响应，电脑可正常播放"));
        // Silence takes the phone offline but does not undo the link, so it can carry on if it is
        // heard again in time.
        QVERIFY(desk.remote.paired);
        advanceAlive(desk.remote, desk.clock, 5.5);
        QCOMPARE(desk.remote.socket.get(), socket);
        desk.clock.advance(0.5);
        QVERIFY(!desk.remote.socket);
        QCOMPARE(desk.remote.status(), dropped);
        QCOMPARE(desk.remote.failures, 1);
        // The relay accepts the desk back and links the waiting phone, which is verified anew: the
        // status returns to the one before a first ping.
        desk.clock.advance(1);
        QTRY_COMPARE(desk.remote.status(), QStringLiteral("正在验证手机"));
        QVERIFY(!desk.remote.link.isEmpty() && desk.remote.link != firstTag);
        QVERIFY(desk.remote.qr().isNull());  // a claimed pairing shows no QR code again
    }

    // A relay that sends nothing, not even pongs, for more than 12 s is left and joined again.
    void relaySilence() {
        ScriptedLink link;
        link.relay.onHello = [](ScriptedRelay::Peer& peer, const QJsonObject&) {
            peer.sendJson({{"op", "ready"}});
            // Set after "ready", so the room is confirmed and the silence counts from that
            // message, at 0 on the clock.
            peer.silent = true;
        };
        QVERIFY(link.startReady());
        // A plain advance, as there are no pongs to wait for. Exactly 12 s is still allowed and
        // 12.5 s is not.
        link.clock.advance(12);
        QVERIFY(link.remote.socket);
        link.clock.advance(0.5);
        QVERIFY(!link.remote.socket);
        QCOMPARE(link.remote.status(), dropped);
        // Changed before the retry is due, so that the second connection is not silenced as well.
        link.relay.onHello = [](ScriptedRelay::Peer& peer, const QJsonObject&) { peer.sendJson({{"op", "ready"}}); };
        link.clock.advance(1);
        QVERIFY(link.relay.waitHellos(2));
        QCOMPARE(link.relay.hellos().at(1).value("create"), QJsonValue(false));
    }

    void linkedTags_data() {
        // A QJsonValue column lets a row hold a number or no value at all, which a string column
        // could not express.
        QTest::addColumn<QJsonValue>("tag");  // undefined: no "tag"
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("a number") << QJsonValue(7);
        QTest::newRow("not a UUID") << QJsonValue(QStringLiteral("phone-1"));
        // Id128 writes the same digits without dashes, so this row shows that only the dashed form
        // is accepted.
        QTest::newRow("32 digits, no dashes") << QJsonValue(QUuid::createUuid().toString(QUuid::Id128));
        QTest::newRow("a UUID cut short") << QJsonValue(QUuid::createUuid().toString(QUuid::WithoutBraces).chopped(1));
    }
    // "linked" without a UUID tag changes nothing: the next proper one is the first link.
    void linkedTags() {
        QFETCH(QJsonValue, tag);
        ScriptedLink link;
        QVERIFY(link.startReady());
        QJsonObject odd{{"op", "linked"}};
        if (!tag.isUndefined()) odd.insert(QStringLiteral("tag"), tag);
        link.relay.last().sendJson(odd);
        // Sent after the odd message on the same socket, so by the time this tag is taken the odd
        // one has been dealt with.
        const QString proper = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QVERIFY(link.link(proper));
        QVERIFY(QTest::qWaitFor([&] { return link.relay.last().texts.size() >= 2; }, 5000));
        // Leaves time for a surplus hello to arrive before the texts are counted.
        QTest::qWait(20);
        // The hello and one envelope: the one hello of the proper link.
        QCOMPARE(link.relay.last().texts.size(), 2);
        // Opening under the proper tag would pass over a hello sealed for the odd one, which is
        // why all texts are counted first.
        const auto opened = link.opened(proper);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().value("type").toString(), QStringLiteral("hello"));
    }

    void oversizedAndBinaryFrames_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("4093-byte request") << 4093 << false << true;
        QTest::newRow("4097-byte request") << 4097 << false << false;
        // The size is not used for a binary frame.
        QTest::newRow("binary frame") << 0 << true << false;
    }
    // A frame over 4096 bytes or a binary one is a broken connection: rebuilt, nothing executed.
    void oversizedAndBinaryFrames() {
        QFETCH(int, bytes);
        QFETCH(bool, binary);
        QFETCH(bool, accepted);
        ScriptedLink link;
        QVERIFY(link.startReady());
        const QString tag = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QVERIFY(link.link(tag));
        // The hello holds the stamp that the first request must quote.
        QVERIFY(QTest::qWaitFor([&] { return link.opened(tag).size() == 1; }, 5000));
        // A ping brings the phone online and the last number to 1, so that the checks after the
        // drop have something to see undone.
        link.relay.last().sendText(
            link.sealed(ScriptedPhone::request(1, link.opened(tag).last().value("stamp").toString()), tag).toUtf8());
        QTRY_VERIFY(link.remote.online);
        // Read again after the ping, since a newer stamp may have come with the state message.
        const QString stamp = link.opened(tag).last().value("stamp").toString();
        const QUuid generation = link.remote.generation;
        const QJsonObject command = ScriptedPhone::request(2, stamp, "black");
        const int sentBefore = int(link.relay.last().texts.size());
        if (binary) {
            // The same valid command in the same text form, so the frame type alone is the reason
            // for refusing it.
            link.relay.last().sendBinary(link.sealed(command, tag).toUtf8());
        } else {
            const QString frame = frameOfSize(link, tag, command, bytes);
            // Also catches the empty result of frameOfSize when the size cannot be hit.
            QCOMPARE(frame.size(), bytes);
            link.relay.last().sendText(frame.toUtf8());
        }
        // A command that was carried out shows in both values: the number goes from 1 to 2 and the
        // generation is renewed. What follows concerns a dropped connection only.
        if (accepted) {
            QTRY_COMPARE(link.remote.lastSeq, 2);
            QVERIFY(link.remote.generation != generation);
            return;
        }
        QVERIFY(link.waitDropped());
        QCOMPARE(link.remote.generation, generation);
        // Back from 1 to 0: the count belongs to the link and goes with it, so a new link can
        // begin at 1.
        QCOMPARE(link.remote.lastSeq, 0);
        QVERIFY(!link.remote.online);
        QVERIFY(!link.rig.desk->message().has_value());
        for (const QJsonObject& message : link.opened(tag)) QVERIFY(!message.contains("ack"));
        QVERIFY(link.relay.last().texts.size() <= sentBefore + 1);  // no answer beyond a tick's state
        link.clock.advance(1);
        QVERIFY(link.relay.waitHellos(2));
        QCOMPARE(link.relay.hellos().at(1).value("create"), QJsonValue(false));
    }

    // Selecting another project ends the pairing with its own sentence; the relay hears "end".
    void projectSwitchEndsThePairing() {
        DeskRig rig;
        PhoneRemote* remote = nullptr;
        // The desk takes ownership of the remote; the plain pointer only lets the test look at it
        // and is good for as long as the desk keeps it. The factory has to be set before
        // phoneRemote is called, which makes the remote.
        rig.makeRemote = [&](Desk& model) {
            auto made = std::make_unique<PhoneRemote>(model, rig.clock, rig.defaults,
                                                      QStringLiteral("http://%1").arg(relay_.origin()));
            remote = made.get();
            return made;
        };
        rig.desk->phoneRemote();
        QVERIFY(remote);
        remote->start();
        QVERIFY(QTest::qWaitFor([&] { return !remote->qr().isNull(); }, 5000));
        ScriptedPhone phone(relay_.socketUrl(), *remote);
        QVERIFY(phone.waitLinked());
        // The relay tells the phone and the desk separately, so the phone's being linked does not
        // mean that the desk knows it yet.
        QTRY_VERIFY(remote->paired);

        const Project other;
        rig.desk->library.modify([&](LibraryState& state) { state.projects.append(other); });
        QVERIFY(remote->active);  // an edit leaves the pairing alone
        // The pairing ends within this call, so the checks below need no waiting; only the phone's
        // close has to travel through the relay.
        rig.desk->select(other.id);
        QCOMPARE(rig.desk->project().id, other.id);
        QVERIFY(!remote->active);
        QCOMPARE(remote->status(), QStringLiteral("已切换项目，请重新配对"));
        QVERIFY(remote->room.isEmpty() && remote->link.isEmpty() && remote->qr().isNull());
        QVERIFY(phone.peer->waitClosed());
        // The relay closes the phone with the code for an ended room, so the phone is not left
        // waiting for a reconnection.
        QCOMPARE(phone.peer->closeCode, 4001);
    }

  private:
    // Serves the tests that need an ordinary relay. The one that shortens the expiry or restarts
    // the process runs its own, so this one is left undisturbed.
    RelayProcess relay_;
};

// The sockets and timers need an event loop but no window system, so a plain core application is
// enough.
QTEST_GUILESS_MAIN(PhoneRemoteLinkTest)
#include "tst_phone_remote_link.moc"
