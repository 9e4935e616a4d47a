/*
 * Checks which typed relay addresses are accepted, what page and WebSocket addresses come out of
 * them, and how a PhoneRemote keeps or misses one. The table rows exercise RelayAddress::parse()
 * alone, without a desk or a file. The other two tests build a PhoneRemote on a DeskRig and differ
 * in where its address comes from: a preferences file that outlives the object, or nowhere.
 */
#include "controller/DeskRig.h"
#include "remote/PhoneRemote.h"
#include "remote/RelayAddress.h"

#include <QTemporaryDir>
#include <QTest>

class RelayAddressTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test pairs this table with parse() by the _data suffix and runs parse() once for each
    // row.
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("page");  // empty: refused
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("https") << "https://relay.example.com"
                               << "https://relay.example.com/orvane-remote/"
                               << "wss://relay.example.com/pellora-remote/ws";
        // Outer spaces and a lone trailing slash are dropped, while port 8443 must survive in both
        // results.
        QTest::newRow("https, a port and a slash") << " https://relay.example.com:8443/ "
                                                   << "https://relay.example.com:8443/orvane-remote/"
                                                   << "wss://relay.example.com:8443/pellora-remote/ws";
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8787"
                                           << "http://127.0.0.1:8787/orvane-remote/"
                                           << "ws://127.0.0.1:8787/pellora-remote/ws";
        QTest::newRow("http on 127.8.9.10") << "http://127.8.9.10"
                                            << "http://127.8.9.10/orvane-remote/"
                                            << "ws://127.8.9.10/pellora-remote/ws";
        QTest::newRow("http on ::1") << "http://[::1]:8787"
                                     << "http://[::1]:8787/orvane-remote/"
                                     << "ws://[::1]:8787/pellora-remote/ws";
        // The host is matched without regard to case and comes out in lower case.
        QTest::newRow("http on localhost") << "http://LocalHost:8787"
                                           << "http://localhost:8787/orvane-remote/"
                                           << "ws://localhost:8787/pellora-remote/ws";
        // The hello carries the room's secret and ticket: never in the clear off this machine.
        QTest::newRow("http off loopback") << QStringLiteral("http://relay.example.com") << QString() << QString();
        QTest::newRow("http on a LAN address") << QStringLiteral("http://192.168.1.20:8787") << QString() << QString();
        // The whole host name has to match: one that merely begins with "localhost" can be another
        // machine.
        QTest::newRow("http on a name like localhost")
            << QStringLiteral("http://localhost.example.com") << QString() << QString();
        // The operator types the http or https form, and the ws or wss one is derived from it.
        QTest::newRow("wss") << QStringLiteral("wss://relay.example.com") << QString() << QString();
        // A path is refused, not cut off, even when it is the very one page() adds.
        QTest::newRow("a path") << QStringLiteral("https://relay.example.com/orvane-remote/") << QString() << QString();
        // The path here is the bare slash accepted above, so the query alone causes the refusal.
        QTest::newRow("a query") << QStringLiteral("https://relay.example.com/?room=1") << QString() << QString();
        QTest::newRow("a fragment") << QStringLiteral("https://relay.example.com/#x") << QString() << QString();
        QTest::newRow("a user") << QStringLiteral("https://me:pw@relay.example.com") << QString() << QString();
        QTest::newRow("no scheme") << QStringLiteral("relay.example.com") << QString() << QString();
        QTest::newRow("empty") << QStringLiteral("") << QString() << QString();
        // Spaces are forgiven around the address, not inside it.
        QTest::newRow("not a URL") << QStringLiteral("https://relay example.com") << QString() << QString();
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(QString, page);
        QFETCH(QString, endpoint);
        const auto address = RelayAddress::parse(text);
        QCOMPARE(address.has_value(), !page.isEmpty());
        // A refused row ends here, as there is no address to read from.
        if (!address) return;
        QCOMPARE(address->page().toString(), page);
        QCOMPARE(address->endpoint().toString(), endpoint);
        // Round trip: text() must parse again and lead to the same page.
        QCOMPARE(RelayAddress::parse(address->text())->page(), address->page());
    }

    // The address is typed once: a valid one is stored and read back after a restart, an invalid one
    // stores nothing, and the build's default stands until the operator types another.
    void keptAcrossRestarts() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("prefs.conf"));
        DeskRig rig;
        {
            // The block ends the first run: its remote and preferences are gone before the file is
            // read again, so the address can only come from disk.
            SettingsPreferences prefs(file);
            PhoneRemote remote(*rig.desk, rig.clock, prefs, QStringLiteral("https://default.example.com"));
            QCOMPARE(remote.relayText(), QStringLiteral("https://default.example.com"));
            QVERIFY(!remote.setRelayAddress(QStringLiteral("http://relay.example.com")));
            QVERIFY(remote.setRelayAddress(QStringLiteral("https://relay.example.com/")));
        }
        SettingsPreferences reread(file);
        // Typed with a trailing slash, stored without it.
        QCOMPARE(reread.value(RelayAddress::preferenceKey).toString(), QStringLiteral("https://relay.example.com"));
        // The same default is passed again, so the result below shows that the stored address wins
        // over it.
        PhoneRemote remote(*rig.desk, rig.clock, reread, QStringLiteral("https://default.example.com"));
        QCOMPARE(remote.relayText(), QStringLiteral("https://relay.example.com"));
        QCOMPARE(remote.relayAddress()->endpoint().toString(),
                 QStringLiteral("wss://relay.example.com/pellora-remote/ws"));
    }

    // Without a valid address a start goes nowhere and says what to type.
    void startWithoutAnAddress() {
        DeskRig rig;
        PhoneRemote remote(*rig.desk, rig.clock, rig.defaults, QString());
        remote.start();
        // No event loop runs after start(), so the refusal and its message must be in place when
        // the call returns.
        QVERIFY(!remote.active);
        QCOMPARE(remote.status(), QStringLiteral("请输入有效的 HTTPS 中转服务地址。"));
    }
};

// Runs on a QCoreApplication, so nothing built in these tests may need a widget or window.
QTEST_GUILESS_MAIN(RelayAddressTest)
#include "tst_relay_address.moc"
