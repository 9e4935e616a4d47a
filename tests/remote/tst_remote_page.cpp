#include <QtTest>

#include "relay/HeadlessBrowser.h"
#include "relay/RelayPeer.h"
#include "relay/RelayProcess.h"
#include "remote/EnvelopeVector.h"
#include "remote/RemoteEnvelope.h"
#include "remote/Request.h"

using namespace RemoteEnvelope;

namespace {

// The desk's half of a pairing, scripted: a host socket at the relay and the session key.
struct ScriptedDesk {
    explicit ScriptedDesk(const QUrl& relay) : key(QByteArray::fromHex(Pairing::newId().toLatin1())) {
        host = joined(relay, pairing.hostHello(true));
    }
    QString fragment() const {
        return pairing.room + QLatin1Char('.') + pairing.ticket + QLatin1Char('.') + QString::fromLatin1(key.toHex());
    }
    // The tag of the newest "linked", once it has come.
    QString waitLinked() {
        const bool heard = QTest::qWaitFor(
            [&] {
                for (qsizetype i = seen; i < host->frames.size(); ++i) {
                    const QJsonObject op = QJsonDocument::fromJson(host->frames.at(i).toUtf8()).object();
                    if (op.value(QLatin1String("op")) == QLatin1String("linked")) {
                        tag = op.value(QLatin1String("tag")).toString();
                        seen = i + 1;
                        return true;
                    }
                }
                return false;
            },
            10000);
        return heard ? tag : QString();
    }
    QString sealFrame(const QByteArray& json) const {
        return frame(*seal(key, authenticatedData(deskLabel, tag), json));
    }
    void send(const QByteArray& json) { host->send(sealFrame(json)); }
    // The next envelope frame from the phone after the ones already read.
    QString nextEnvelope(int timeoutMs = 10000) {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                for (; seen < host->frames.size(); ++seen)
                    if (host->frames.at(seen).startsWith(QLatin1Char('!'))) {
                        found = host->frames.at(seen++);
                        return true;
                    }
                return false;
            },
            timeoutMs);
        return found;
    }
    std::optional<Request> openRequest(const QString& envelopeFrame) const {
        const auto box = unframe(envelopeFrame);
        if (!box) return std::nullopt;
        const auto plain = open(key, authenticatedData(phoneLabel, tag), *box);
        return plain ? Request::decode(*plain) : std::nullopt;
    }

    Pairing pairing;
    QByteArray key;
    std::unique_ptr<RelayPeer> host;
    QString tag;
    qsizetype seen = 0;
};

QByteArray hello(const QString& stamp) {
    return R"({"type":"hello","stamp":")" + stamp.toLatin1() + "\"}";
}

// A picture message of exactly `bytes` bytes of JSON, the largest the desk sends.
QByteArray picture(int bytes) {
    const QByteArray head = R"({"type":"picture","scope":"s1","id":"p1","body":")";
    const QByteArray tail = "\"}";
    return head + QByteArray(bytes - head.size() - tail.size(), 'Q') + tail;
}

}  // namespace

class RemotePageTest : public QObject {
    Q_OBJECT

    // Opens the page on the desk's pairing link and waits until the relay links the two.
    bool pairPage(ScriptedDesk& desk) {
        if (desk.host->opName(0) != QStringLiteral("ready")) return false;
        desk.seen = 1;
        return browser.load(QUrl(QStringLiteral("http://%1/orvane-remote/#%2").arg(relay.origin(), desk.fragment())),
                            QStringLiteral("!!window.orvaneChannel")) &&
               !desk.waitLinked().isEmpty();
    }

  private slots:
    void initTestCase() {
        QVERIFY2(relay.port() != 0, qPrintable(relay.log()));
        QVERIFY2(browser.started(), qPrintable(browser.startError()));
    }

    void pageAndDeskSpeakTheSameEnvelope() {
        ScriptedDesk desk(relay.socketUrl());
        QVERIFY(pairPage(desk));

        // The fragment is gone from the address bar and kept in this tab only.
        QCOMPARE(browser.evaluate(QStringLiteral("location.href.includes('#') || location.hash !== ''")),
                 QJsonValue(false));
        QCOMPARE(browser.evaluate(QStringLiteral("JSON.parse(sessionStorage.getItem('orvane.pairing')).code")),
                 QJsonValue(QString::fromLatin1(desk.key.toHex())));

        // The desk's hello opens in the page, and the page answers with a ping on its stamp.
        const QString stamp = Pairing::newId();
        desk.send(hello(stamp));
        const QString answer = desk.nextEnvelope();
        const auto request = desk.openRequest(answer);
        QVERIFY2(request, qPrintable(answer.left(80)));
        QCOMPARE(request->seq, 1);
        QCOMPARE(request->stamp, stamp);
        QCOMPARE(request->action, QStringLiteral("ping"));
        QCOMPARE(browser.evaluate(QStringLiteral("orvaneChannel.status")), QJsonValue(QStringLiteral("已连接")));

        // The page's envelope does not open as the desk's own (an echo), nor with a changed byte.
        QByteArray box = *unframe(answer);
        QVERIFY(!open(desk.key, authenticatedData(deskLabel, desk.tag), box));
        box[20] = char(box[20] ^ 0x10);
        QVERIFY(!open(desk.key, authenticatedData(phoneLabel, desk.tag), box));

        // Both ways round: a tampered hello and the page's own frame echoed back are dropped.
        QByteArray tampered = *unframe(desk.sealFrame(hello(Pairing::newId())));
        tampered[tampered.size() - 3] = char(tampered[tampered.size() - 3] ^ 0x01);
        desk.host->send(frame(tampered));
        desk.host->send(answer);
        QTRY_COMPARE(browser.evaluate(QStringLiteral("orvaneChannel.dropped")), QJsonValue(2));
        QCOMPARE(browser.evaluate(QStringLiteral("orvaneChannel.stamp")), QJsonValue(stamp));

        // Requests grow by one per request, always on the newest stamp.
        QCOMPARE(browser.evaluate(QStringLiteral("orvaneChannel.request('page', {n: 3})")), QJsonValue(true));
        const auto next = desk.openRequest(desk.nextEnvelope());
        QVERIFY(next);
        QCOMPARE(next->seq, 2);
        QCOMPARE(next->action, QStringLiteral("page"));
        QCOMPARE(next->n, 3);

        // A request whose frame would pass 4096 bytes is refused before it is sent.
        QCOMPARE(browser.evaluate(QStringLiteral("orvaneChannel.request('ping', {seen: 'x'.repeat(3100)})")),
                 QJsonValue(false));
        QCOMPARE(browser.evaluate(QStringLiteral("orvaneChannel.request('ping', {seen: 'x'.repeat(2900)})")),
                 QJsonValue(true));
        const auto fits = desk.openRequest(desk.nextEnvelope());
        QVERIFY(fits);
        QCOMPARE(fits->seq, 3);
    }

    // The largest message crosses, and a short one sent after it arrives after it: the page opens in order.
    void largestMessageCrossesInOrder() {
        ScriptedDesk desk(relay.socketUrl());
        QVERIFY(pairPage(desk));
        const QByteArray largest = picture(140000);
        QCOMPARE(desk.sealFrame(largest).size(), 186705);
        QVERIFY(browser
                    .evaluate(QStringLiteral("window.arrived = new Promise((resolve) => { const seen = [];"
                                             " orvaneChannel.addEventListener('message', (e) => {"
                                             " seen.push(e.detail.type + ':' + (e.detail.body || '').length);"
                                             " if (seen.length === 2) resolve(seen); }); }); true"))
                    .toBool());
        QElapsedTimer timer;
        timer.start();
        desk.send(largest);
        desk.send(hello(Pairing::newId()));
        const QJsonValue arrived = browser.evaluate(QStringLiteral("window.arrived"));
        const qint64 micros = timer.nsecsElapsed() / 1000;
        const qsizetype body = largest.size() - largest.indexOf("\"body\":\"") - 8 - 2;
        QCOMPARE(arrived.toArray(), (QJsonArray{QStringLiteral("picture:%1").arg(body), QStringLiteral("hello:0")}));
        qInfo("140,000-byte message sealed, relayed, opened and reported back: %.1f ms", micros / 1000.0);
    }

    void pageOpensTheOutsideVector() {
        const auto openInPage = [&](const QString& envelopeFrame) {
            return browser.evaluate(
                QStringLiteral("import('./channel.js').then(({OrvaneEnvelope}) =>"
                               " OrvaneEnvelope.importKey('%1').then((key) =>"
                               " OrvaneEnvelope.open(key, OrvaneEnvelope.deskLabel, '%2', '%3')))")
                    .arg(QLatin1String(EnvelopeVector::keyHex), QLatin1String(EnvelopeVector::tag), envelopeFrame));
        };
        const QString vector = QString::fromLatin1(EnvelopeVector::frame);
        QCOMPARE(openInPage(vector), QJsonValue(QString::fromLatin1(EnvelopeVector::plain)));
        // The page's opener is as strict about base64 as the desk's, which atob alone is not.
        QCOMPARE(openInPage(QString(vector).insert(40, QLatin1String("\\n"))), QJsonValue(QJsonValue::Null));
        QCOMPARE(openInPage(vector.chopped(1)), QJsonValue(QJsonValue::Null));
    }

    // A reload has no fragment any more: it rejoins from this tab's storage, and the relay links it anew.
    void reloadRejoinsFromTheTab() {
        ScriptedDesk desk(relay.socketUrl());
        QCOMPARE(desk.host->opName(0), QStringLiteral("ready"));
        desk.seen = 1;
        QVERIFY(browser.load(QUrl(QStringLiteral("http://%1/orvane-remote/#%2").arg(relay.origin(), desk.fragment())),
                             QStringLiteral("!!window.orvaneChannel")));
        const QString first = desk.waitLinked();
        QVERIFY(!first.isEmpty());
        browser.evaluate(QStringLiteral("location.reload(); true"));
        const QString second = desk.waitLinked();
        QVERIFY(!second.isEmpty() && second != first);
        desk.send(hello(QStringLiteral("after-reload")));
        const auto request = desk.openRequest(desk.nextEnvelope());
        QVERIFY(request);
        QCOMPARE(request->seq, 1);
        QCOMPARE(request->stamp, QStringLiteral("after-reload"));
        // The relay saw the page's path, and never the fragment.
        QVERIFY(relay.log().contains(QLatin1String("GET /orvane-remote/ 200")));
        QVERIFY(!relay.log().contains(QString::fromLatin1(desk.key.toHex())));
    }

    // Without a secure context there is no WebCrypto: the page says so in Chinese and goes no further.
    void insecurePageRefusesToStart() {
        QVERIFY(browser.load(
            QUrl(
                QStringLiteral("http://phone.test:%1/orvane-remote/#%2.%2.%2").arg(relay.port()).arg(Pairing::newId())),
            QStringLiteral("!!window.orvaneChannel")));
        QCOMPARE(browser.evaluate(QStringLiteral("!!(window.crypto && crypto.subtle)")), QJsonValue(false));
        QVERIFY(browser.evaluate(QStringLiteral("document.getElementById('status').textContent"))
                    .toString()
                    .contains(QStringLiteral("https")));
        QCOMPARE(browser.evaluate(QStringLiteral("orvaneChannel.socket === null")), QJsonValue(true));
    }

  private:
    RelayProcess relay;
    HeadlessBrowser browser{{QStringLiteral("--host-resolver-rules=MAP phone.test 127.0.0.1")}};
};

QTEST_GUILESS_MAIN(RemotePageTest)
#include "tst_remote_page.moc"
