#include <QtTest>

#include "relay/ClientAddress.h"
#include "relay/ClientBudget.h"
#include "relay/ClientFrames.h"

// The relay's per-client arithmetic without a network: whose sockets count together, which socket
// makes room for which, and where a client's frame headers are.
class RelayBudgetTest : public QObject {
    Q_OBJECT
  private slots:
    void clientKeys_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("IPv4") << "203.0.113.9"
                              << "203.0.113.9";
        QTest::newRow("IPv4-mapped IPv6") << "::ffff:203.0.113.9"
                                          << "203.0.113.9";
        QTest::newRow("IPv6, by its /64") << "2001:db8:1:2:aaaa:bbbb:cccc:dddd"
                                          << "2001:db8:1:2::/64";
        QTest::newRow("IPv6, the same /64") << "2001:db8:1:2::1"
                                            << "2001:db8:1:2::/64";
        QTest::newRow("IPv6, the next /64") << "2001:db8:1:3::1"
                                            << "2001:db8:1:3::/64";
    }
    void clientKeys() {
        QFETCH(QString, address);
        QFETCH(QString, key);
        QCOMPARE(clientKey(QHostAddress(address)), key);
    }

    // Budget 2: what each step admits, and which socket it closes.
    void budget() {
        ClientBudget budget(2);
        int ids[8] = {};
        const auto id = [&](int i) { return static_cast<ClientBudget::Socket>(&ids[i]); };
        const QString a = QStringLiteral("a");
        QVERIFY(budget.take(a, id(0)).admitted);
        QVERIFY(budget.take(a, id(1)).admitted);
        // Full, with silent sockets: let in; the first hello closes the oldest silent one.
        auto third = budget.take(a, id(2));
        QVERIFY(third.admitted && !third.displaced);
        QCOMPARE(budget.greeted(a, id(2)), id(0));
        QCOMPARE(budget.open(a), 2);
        budget.give(a, id(0));  // its close, later, counts nothing more
        QCOMPARE(budget.open(a), 2);
        // Within the budget a hello closes nothing.
        QCOMPARE(budget.greeted(a, id(1)), nullptr);
        // Full of greeted sockets: refused, and another client is not touched.
        QVERIFY(!budget.take(a, id(3)).admitted);
        QVERIFY(budget.take(QStringLiteral("b"), id(3)).admitted);
        // A greeted socket that leaves frees its place.
        budget.give(a, id(1));
        QCOMPARE(budget.open(a), 1);
        // At twice the budget a newcomer closes the oldest silent one on arrival.
        QVERIFY(budget.take(a, id(4)).admitted);
        QVERIFY(budget.take(a, id(5)).admitted);
        QVERIFY(budget.take(a, id(6)).admitted);
        QCOMPARE(budget.open(a), 4);
        const auto crowded = budget.take(a, id(7));
        QVERIFY(crowded.admitted);
        QCOMPARE(crowded.displaced, id(4));
        QCOMPARE(budget.open(a), 4);
    }

    void frameHeaders_data() {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<int>("chunk");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("unmaskedAt");  // in the whole stream, -1 for none
        const QByteArray masked = QByteArray::fromHex("8183") + "MASK" + "abc";
        const QByteArray ping = QByteArray::fromHex("8980") + "MASK";
        QByteArray long16 = QByteArray::fromHex("81fe0200") + "MASK" + QByteArray(512, 'x');
        QByteArray long64 = QByteArray::fromHex("81ff0000000000010000") + "MASK" + QByteArray(65536, 'y');
        const QByteArray unmasked = QByteArray::fromHex("8103") + "abc";
        QTest::newRow("masked frames at once") << masked + ping + masked << 0 << 3 << -1;
        QTest::newRow("masked frames a byte at a time") << masked + ping + masked << 1 << 3 << -1;
        QTest::newRow("16- and 64-bit lengths in pieces") << long16 + long64 + ping << 7 << 3 << -1;
        QTest::newRow("an unmasked frame") << unmasked << 0 << 0 << 0;
        QTest::newRow("an unmasked frame after masked ones") << masked + ping + unmasked << 0 << 2 << 15;
        // Its first byte went up with the chunk before: it is reported where the next chunk starts.
        QTest::newRow("an unmasked header split over chunks") << masked + unmasked << 10 << 1 << 10;
    }
    void frameHeaders() {
        QFETCH(QByteArray, stream);
        QFETCH(int, chunk);
        QFETCH(int, frames);
        QFETCH(int, unmaskedAt);
        ClientFrames reader;
        int seen = 0;
        int found = -1;
        const int step = chunk > 0 ? chunk : int(stream.size());
        for (int at = 0; at < stream.size() && found < 0; at += step) {
            const ClientFrames::Step result = reader.feed(stream.mid(at, step));
            seen += result.frames;
            if (result.unmaskedAt >= 0) found = at + int(result.unmaskedAt);
        }
        QCOMPARE(seen, frames);
        QCOMPARE(found, unmaskedAt);
    }
};

QTEST_GUILESS_MAIN(RelayBudgetTest)
#include "tst_relay_budget.moc"
