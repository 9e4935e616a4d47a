/*
 * Sends hand-written HTTP requests to a running relay and checks the raw replies: the page and its
 * script, HEAD, targets that must not be found, heads that are too long or never finish, and the
 * log. The request text goes through exchange(), which hands back the reply and whether the
 * connection was closed. The cases share one relay and therefore one growing log; the slow-head
 * case starts its own with a shorter limit.
 */
#include <QtTest>

#include "relay/HttpExchange.h"
#include "relay/RelayProcess.h"

namespace {

// The blank line ends the head and no body follows, not even for POST. The Host value carries a
// port because the policy check expects that same host and port in the wss: origin.
QByteArray get(const QByteArray& target, const QByteArray& method = "GET", const QByteArray& version = "HTTP/1.1") {
    return method + ' ' + target + ' ' + version + "\r\nHost: relay.test:8443\r\n\r\n";
}

}  // namespace

class RelayHttpTest : public QObject {
    Q_OBJECT
  private slots:
    // A failure here makes Qt Test skip the other cases, so a relay that did not start is reported
    // once, with its log.
    void initTestCase() { QVERIFY2(relay.port() != 0, qPrintable(relay.log())); }

    void servesThePageWithItsHeaders_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("marker");
        QTest::newRow("page") << get("/orvane-remote/") << QByteArray("text/html") << QByteArray("talvik-orvane-v1");
        QTest::newRow("page over HTTP/1.0 (as the proxy asks)")
            << get("/orvane-remote/", "GET", "HTTP/1.0") << QByteArray("text/html") << QByteArray("talvik-orvane-v1");
        QTest::newRow("page with a query")
            << get("/orvane-remote/?from=qr") << QByteArray("text/html") << QByteArray("talvik-orvane-v1");
        QTest::newRow("channel") << get("/orvane-remote/channel.js") << QByteArray("text/javascript")
                                 << QByteArray("orvane-phone:");
    }
    void servesThePageWithItsHeaders() {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, marker);
        const HttpReply reply = exchange(relay.port(), request);
        // The reply says HTTP/1.1 for the HTTP/1.0 row as well.
        QCOMPARE(reply.statusLine(), QByteArray("HTTP/1.1 200 OK"));
        QVERIFY(reply.closed);
        QVERIFY(reply.header("Content-Type").startsWith(type));
        // A missing header would convert to 0 and fail against the page's non-empty body.
        QCOMPARE(reply.header("Content-Length").toLongLong(), reply.body().size());
        QVERIFY(reply.body().contains(marker));
        QCOMPARE(reply.header("Cache-Control"), QByteArray("no-store"));
        QCOMPARE(reply.header("Referrer-Policy"), QByteArray("no-referrer"));
        const QByteArray policy = reply.header("Content-Security-Policy");
        // The semicolon straight after the port matters: it proves that the directive ends there.
        QVERIFY2(policy.contains("default-src 'none'") && policy.contains("script-src 'self'") &&
                     policy.contains("connect-src 'self' wss://relay.test:8443;"),
                 policy.constData());
    }

    void headAnswersWithoutABody() {
        const HttpReply full = exchange(relay.port(), get("/orvane-remote/"));
        const HttpReply head = exchange(relay.port(), get("/orvane-remote/", "HEAD"));
        QCOMPARE(head.statusLine(), QByteArray("HTTP/1.1 200 OK"));
        // HEAD must announce the length a GET would send, although no body comes with it.
        QCOMPARE(head.header("Content-Length"), full.header("Content-Length"));
        QVERIFY(head.body().isEmpty());
    }

    // Only a plain host name goes into the policy: nothing of a crafted Host header does.
    void policyIgnoresACraftedHost() {
        // Copied as it stands, this value would end the connect-src directive at its semicolon and
        // add a script-src of its own. The relay falls back to 'self' alone.
        const HttpReply reply = exchange(relay.port(), "GET /orvane-remote/ HTTP/1.1\r\nHost: x; script-src *\r\n\r\n");
        QCOMPARE(reply.statusLine(), QByteArray("HTTP/1.1 200 OK"));
        QVERIFY(!reply.header("Content-Security-Policy").contains("script-src *"));
        QVERIFY(reply.header("Content-Security-Policy").contains("connect-src 'self';"));
    }

    void everythingElseIsNotFound_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("root") << get("/");
        QTest::newRow("page without its slash") << get("/orvane-remote");
        // Resolved, this target would be the existing channel.js, so a 404 shows that dot-dot
        // segments are not followed.
        QTest::newRow("dot-dot") << get("/orvane-remote/../orvane-remote/channel.js");
        QTest::newRow("encoded dot-dot") << get("/orvane-remote/%2e%2e/%2e%2e/etc/passwd");
        QTest::newRow("a file not in the page") << get("/orvane-remote/page.qrc");
        QTest::newRow("POST") << get("/orvane-remote/", "POST");
        QTest::newRow("socket path without an upgrade") << get("/pellora-remote/ws");
    }
    void everythingElseIsNotFound() {
        QFETCH(QByteArray, request);
        const HttpReply reply = exchange(relay.port(), request);
        QCOMPARE(reply.statusLine(), QByteArray("HTTP/1.1 404 Not Found"));
        QVERIFY(!reply.body().contains("talvik-orvane-v1"));
    }

    void closesOversizedAndSlowHeads() {
        // The padding alone takes 9000 bytes, more than the relay accepts for a head. It closes
        // without a status line, so the raw reply is empty.
        const HttpReply oversized =
            exchange(relay.port(), "GET /orvane-remote/ HTTP/1.1\r\nX-Padding: " + QByteArray(9000, 'p') + "\r\n\r\n");
        QVERIFY(oversized.closed);
        QVERIFY(oversized.raw.isEmpty());

        RelayProcess impatient({"--head-seconds", "0.3"});
        QElapsedTimer timer;
        timer.start();
        // The final blank line is left out, so this head never ends and only the 0.3 s limit can
        // close the connection. The bound of 4 s below leaves room for a slow machine.
        const HttpReply slow = exchange(impatient.port(), "GET /orvane-remote/ HTTP/1.1\r\nHost: a\r\n");
        QVERIFY(slow.closed);
        QVERIFY(slow.raw.isEmpty());
        QVERIFY(timer.elapsed() < 4000);
    }

    // The log names the page's path and nothing of a query.
    void logsThePathOnly() {
        // No other request here carries this query value, so a hit in the log could only come from
        // this one.
        exchange(relay.port(), get("/orvane-remote/?k=8f1e2d3c"));
        QTRY_VERIFY(relay.log().contains(QLatin1String("GET /orvane-remote/ 200")));
        QVERIFY(!relay.log().contains(QLatin1String("8f1e2d3c")));
    }

  private:
    // Starts with the test object, before the first case, and runs until the object is destroyed.
    RelayProcess relay;
};

QTEST_GUILESS_MAIN(RelayHttpTest)
#include "tst_relay_http.moc"
