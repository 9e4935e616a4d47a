/*
 * Drives a desk's phone remote through a running relay, with a scripted phone at the other end,
 * and checks which sealed requests are accepted and what is sent back. The tests share the relay
 * process but build their own desk, so sequence numbers, stamps and the manual clock start afresh
 * in each. An accepted request shows in the messages the phone has collected; a refused one must
 * leave a Snapshot of the remote unchanged. A request quotes a stamp the desk has issued, and
 * stamps age on the desk's clock, so the order of taking a stamp and advancing the clock matters.
 */
#include "relay/RelayProcess.h"
#include "remote/PairedDesk.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

namespace {

// What a dropped frame must leave as it was.
struct Snapshot {
    // Copies the values, so the snapshot keeps the old state while the remote goes on changing.
    explicit Snapshot(const PhoneRemote& remote)
        : lastSeq(remote.lastSeq),
          online(remote.online),
          live(remote.live),
          generation(remote.generation),
          active(remote.active) {}
    // The defaulted comparison takes in each member, so a field added below is compared without a
    // change here.
    bool operator==(const Snapshot&) const = default;
    qint64 lastSeq;
    bool online;
    bool live;
    // A command renews this id, so an equal value before and after shows that no command was
    // carried out.
    QUuid generation;
    bool active;
};

// Pongs and acknowledgements the phone has received.
int answers(const ScriptedPhone& phone) {
    // State messages without "ack" are left out, since the desk also sends those without being
    // asked.
    int count = 0;
    for (const QJsonObject& message : phone.messages())
        if (message.value("type") == QLatin1String("pong") || message.contains("ack")) ++count;
    return count;
}

// Flips the lowest bit of one byte and frames the box again, so the text still decodes and the
// damage has to be found when the envelope is opened. The frame must be decodable and boxIndex
// must lie inside the box.
QString flipped(const QString& frame, int boxIndex) {
    QByteArray box = *RemoteEnvelope::unframe(frame);
    box[boxIndex] = char(box[boxIndex] ^ 0x01);
    return RemoteEnvelope::frame(box);
}

}  // namespace

class PhoneRemoteChannelTest : public QObject {
    Q_OBJECT
  private slots:
    // When this fails, Qt Test runs none of the test functions, so a relay that did not start
    // gives one failure instead of a row of timeouts.
    void initTestCase() { QVERIFY(relay_.port() != 0); }

    void pairingReachesTheScriptedPhone() {
        PairedDesk desk(relay_);
        // Linked but not yet heard from: the link alone sets paired, while online waits for the
        // phone's first valid request.
        QCOMPARE(desk.remote.status(), QStringLiteral("正在验证手机"));
        QVERIFY(desk.remote.paired);
        QVERIFY(desk.remote.qr().isNull());
        const auto hello = desk.phone->messages().first();
        QCOMPARE(hello.value("type").toString(), QStringLiteral("hello"));
        // The hello brings the first stamp, which the phone has to quote in its first request.
        QCOMPARE(hello.value("stamp").toString().size(), 32);
        // A query would be sent to the web server with the page request, and the URL carries the
        // code, from which the key is made.
        QVERIFY(!desk.remote.pairingURL().contains(QLatin1String("?")));
        QVERIFY(
            desk.remote.pairingURL().endsWith(desk.remote.room + "." + desk.remote.ticket + "." + desk.remote.code));
    }

    // The first ping: online, a pong, then the state message at once; later pings get a pong only.
    void firstPingAndLaterPings() {
        PairedDesk desk(relay_);
        QVERIFY(desk.goLive(3));
        QCOMPARE(desk.remote.status(), QStringLiteral("手机已连接"));
        QVERIFY(desk.remote.online);
        // The hello of the pairing is message 0, so the ping's pong is message 1 and the state
        // message 2.
        QVERIFY(desk.phone->waitMessages(3));
        auto opened = desk.phone->messages();
        QCOMPARE(opened.at(1).value("type").toString(), QStringLiteral("pong"));
        QCOMPARE(opened.at(1).value("seq").toInteger(), 3);
        QCOMPARE(opened.at(2).value("type").toString(), QStringLiteral("state"));
        QVERIFY(!opened.at(2).contains("ack"));

        QVERIFY(desk.deliver(desk.phone->seal(ScriptedPhone::request(4, desk.phone->latestStamp()))));
        QVERIFY(desk.phone->waitMessages(4));
        // Gives an unwanted fifth message time to arrive; without the pause the count of 4 would
        // prove little.
        QTest::qWait(50);
        opened = desk.phone->messages();
        QCOMPARE(opened.size(), 4);
        QCOMPARE(opened.last().value("type").toString(), QStringLiteral("pong"));
        // Without "vision" the picture wishes stay as they were.
        QVERIFY(!desk.remote.wantsWebClient);
    }

    // A command is answered in the next state message with "ack" and its refusal; it renews the generation.
    void commandIsAcknowledgedWithItsError() {
        PairedDesk desk(relay_);
        QVERIFY(desk.goLive());
        QVERIFY(desk.phone->waitMessages(3));
        const QUuid before = desk.remote.generation;
        // The capital letter makes the action unknown, where "black" is a real one. The request
        // itself is valid, so it is acknowledged with its number 6 and an error instead of being
        // dropped.
        QVERIFY(desk.deliver(desk.phone->seal(ScriptedPhone::request(6, desk.phone->latestStamp(), "Black"))));
        QVERIFY(desk.phone->waitMessages(4));
        const auto state = desk.phone->messages().last();
        QCOMPARE(state.value("ack").toInteger(), 6);
        QCOMPARE(state.value("error").toString(), QStringLiteral("未知操作"));
        QVERIFY(desk.remote.generation != before);
    }

    // The row name is the only data: droppedFrames compares it as text to choose the frame. A name
    // that matches no case leaves the frame empty and fails the isEmpty check there.
    void droppedFrames_data() {
        QTest::addColumn<QString>("row");
        for (const char* row :
             {"bad base64", "short box", "flipped nonce", "flipped ciphertext", "flipped tag", "own frame echoed",
              "wrong key", "not an object", "seq missing", "stamp missing", "action missing", "seq equal", "seq lower",
              "unknown stamp", "stamp at 1.80 s", "old tag"})
            QTest::newRow(row) << QString::fromLatin1(row);
    }
    // Every frame that is not fresh, authentic and in order is dropped: nothing changes, nothing runs.
    void droppedFrames() {
        QFETCH(QString, row);
        PairedDesk desk(relay_);
        QVERIFY(desk.goLive(5));
        ScriptedPhone& phone = *desk.phone;
        const QString stamp = phone.latestStamp();
        // Acceptable as it stands, with 9 above the last number 5, so the flipped rows differ from
        // a valid request by a single bit.
        const QString good = phone.seal(ScriptedPhone::request(9, stamp));
        QString frame;
        if (row == "bad base64") frame = QStringLiteral("!abc$def");
        if (row == "short box") frame = RemoteEnvelope::frame(QByteArray(27, 'x'));
        // The nonce comes first in the box, then the ciphertext, and the tag is at the end;
        // indexes 3, 20 and size minus 2 hit one part each.
        if (row == "flipped nonce") frame = flipped(good, 3);
        if (row == "flipped ciphertext") frame = flipped(good, 20);
        if (row == "flipped tag") frame = flipped(good, int(RemoteEnvelope::unframe(good)->size()) - 2);
        // The key is right but the label is the desk's. The label is authenticated, which keeps a
        // frame sent back by the relay from passing as the phone's.
        if (row == "own frame echoed") frame = phone.seal(ScriptedPhone::request(9, stamp), RemoteEnvelope::deskLabel);
        if (row == "wrong key")
            frame = phone.seal(ScriptedPhone::request(9, stamp), RemoteEnvelope::phoneLabel, QByteArray(16, 'k'));
        // The link tag is authenticated as well, so an envelope made for another link does not
        // open on this one.
        if (row == "old tag")
            frame = phone.seal(ScriptedPhone::request(9, stamp), RemoteEnvelope::phoneLabel, {}, Pairing::newId());
        // Sealed correctly, so it opens; it is the JSON array inside that has to be refused.
        if (row == "not an object") {
            const auto box = RemoteEnvelope::seal(
                phone.key, RemoteEnvelope::authenticatedData(RemoteEnvelope::phoneLabel, phone.tag), "[1,2]");
            frame = RemoteEnvelope::frame(*box);
        }
        for (const char* key : {"seq", "stamp", "action"})
            if (row == QString::fromLatin1(key) + " missing") {
                QJsonObject request = ScriptedPhone::request(9, stamp, "black");
                request.remove(QLatin1String(key));
                frame = phone.seal(request);
            }
        // goLive(5) left the last number at 5. Both 5 and 4 are refused, as a number must be
        // higher than the last one accepted.
        if (row == "seq equal") frame = phone.seal(ScriptedPhone::request(5, stamp, "black"));
        if (row == "seq lower") frame = phone.seal(ScriptedPhone::request(4, stamp, "black"));
        if (row == "unknown stamp") frame = phone.seal(ScriptedPhone::request(9, Pairing::newId(), "black"));
        // The stamp is read before the clock moves, so its age is exactly stampSeconds, which is
        // already too old.
        if (row == "stamp at 1.80 s") {
            const QString old = phone.latestStamp();
            desk.clock.advance(PhoneRemote::stampSeconds);
            frame = phone.seal(ScriptedPhone::request(9, old, "black"));
        }
        QVERIFY(!frame.isEmpty());
        // Taken after the frame is built, because the row that advances the clock may change the
        // remote on its own.
        const Snapshot before(desk.remote);
        const int answersBefore = answers(phone);
        QVERIFY(desk.deliver(frame));
        QTest::qWait(50);  // room for a wrong answer to come back over loopback
        QVERIFY(Snapshot(desk.remote) == before);
        QCOMPARE(answers(phone), answersBefore);
        QVERIFY(!desk.rig.desk->message().has_value());
    }

    // The limit itself is excluded: 1.79 s passes and 1.80 s does not.
    void stampAgeLimit_data() {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("1.79 s") << 1.79 << true;
        QTest::newRow("1.80 s") << 1.80 << false;
    }
    void stampAgeLimit() {
        QFETCH(double, age);
        QFETCH(bool, accepted);
        PairedDesk desk(relay_);
        const QString stamp = desk.phone->latestStamp();
        desk.clock.advance(age);
        QVERIFY(desk.deliver(desk.phone->seal(ScriptedPhone::request(1, stamp))));
        QCOMPARE(desk.remote.live, accepted);
        // The count starts at 0, so 0 means that nothing has been accepted on this link.
        QCOMPARE(desk.remote.lastSeq, accepted ? 1 : 0);
    }

    // An envelope before the relay's "linked" is dropped.
    void beforeTheLink() {
        DeskRig rig;
        PhoneRemote remote(*rig.desk, rig.clock, rig.defaults, QStringLiteral("http://%1").arg(relay_.origin()));
        remote.start();
        QVERIFY(QTest::qWaitFor([&] { return !remote.qr().isNull(); }, 5000));
        // Sealed with the right key and, as no link has given a tag yet, an empty one. The frame
        // is handed straight to read, without passing through the relay.
        const auto box = RemoteEnvelope::seal(QByteArray::fromHex(remote.code.toLatin1()),
                                              RemoteEnvelope::authenticatedData(RemoteEnvelope::phoneLabel, {}),
                                              R"({"seq":1,"stamp":"x","action":"ping"})");
        remote.read(RemoteEnvelope::frame(*box));
        QCOMPARE(remote.lastSeq, 0);
        QVERIFY(!remote.online);
    }

    // A stamp of the previous link no longer opens anything: the new link starts afresh.
    void stampOfThePreviousLink() {
        PairedDesk desk(relay_);
        const QString oldStamp = desk.phone->latestStamp();
        // The second phone joins with the first one's tab value and receives a tag of its own,
        // which replaces the old link at the desk.
        ScriptedPhone again(relay_.socketUrl(), desk.remote, desk.phone->tab);
        QVERIFY(again.waitLinked());
        QVERIFY(QTest::qWaitFor([&] { return desk.remote.link == again.tag; }, 5000));
        const Snapshot before(desk.remote);
        // Set up before sending so that the arrival is not missed. Without waiting for it, the
        // unchanged snapshot could just mean that the frame was still on its way.
        QSignalSpy arrived(desk.remote.socket.get(), &QWebSocket::textMessageReceived);
        // Sealed for the new link, so the envelope is in order and the old stamp is the one thing
        // wrong with it.
        again.peer->send(again.seal(ScriptedPhone::request(1, oldStamp)));
        QVERIFY(arrived.wait(5000));
        QVERIFY(Snapshot(desk.remote) == before);
    }

    // A request while another project has gone live is dropped and ends the pairing.
    void invalidSessionDropsAndStops() {
        PairedDesk desk(relay_);
        // The request below has a current stamp and a first number, so only the changed live
        // project can stop it.
        desk.rig.desk->liveProjectID = QUuid::createUuid();
        QVERIFY(desk.deliver(desk.phone->seal(ScriptedPhone::request(1, desk.phone->latestStamp()))));
        QCOMPARE(desk.remote.lastSeq, 0);
        QVERIFY(!desk.remote.active);
        QCOMPARE(desk.remote.status(), QStringLiteral("场次已变化，请重新配对"));
    }

    void messageSizeLimit_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("sent");
        QTest::newRow("140,000") << 140000 << true;
        QTest::newRow("140,001") << 140001 << false;
    }
    void messageSizeLimit() {
        QFETCH(int, bytes);
        QFETCH(bool, sent);
        PairedDesk desk(relay_);
        // The empty object {"p":""} takes 8 bytes, so a message of 140,000 bytes holds 139,992
        // letters. Each letter is one byte in UTF-8 and needs no escaping.
        const int overhead = int(QJsonDocument(QJsonObject{{"p", ""}}).toJson(QJsonDocument::Compact).size());
        const int before = int(desk.phone->peer->frames.size());
        desk.remote.send(QJsonObject{{"p", QString(bytes - overhead, QLatin1Char('a'))}});
        if (sent) {
            QVERIFY(desk.phone->peer->waitFrames(before + 1));
        } else {
            // There is no event to wait for when nothing is sent, hence a fixed pause.
            QTest::qWait(200);
            QCOMPARE(desk.phone->peer->frames.size(), before);
        }
    }

  private:
    RelayProcess relay_;
};

QTEST_GUILESS_MAIN(PhoneRemoteChannelTest)
#include "tst_phone_remote_channel.moc"
