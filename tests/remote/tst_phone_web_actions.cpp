#include "../web/WebTestMain.h"
#include "remote/WebPhoneRig.h"

namespace {

// A button counting its clicks, a text field, a checkbox whose change handler marks the page, and
// room to scroll; `hold()` keeps the page's thread (and so the probe) waiting in a request to
// "/gate" until the test releases it.
const QByteArray controlsPage = R"(<html><body style="margin:0">
<button id="b" style="position:absolute;left:0;top:0;width:400px;height:200px"
        onclick="this.textContent = Number(this.textContent) + 1">0</button>
<input id="t" type="text" style="position:absolute;left:400px;top:0;width:400px;height:200px">
<input id="c" type="checkbox" style="position:absolute;left:0;top:250px;width:100px;height:100px"
       onchange="document.body.dataset.changed = 'yes'">
<div style="height:3000px"></div>
<script>function hold() {
  setTimeout(() => { const gate = new XMLHttpRequest(); gate.open('GET', '/gate', false); gate.send(); }, 0);
}</script>
</body></html>)";

const QString probeRefused = QStringLiteral("网页已更新或该区域需在电脑操作");
const QString upFront = QStringLiteral("网页已变，请等画面更新再点");

// What the page shows of the taps: the button's count, the checkbox, the change handler's mark.
QString pageMarks(WebPhoneRig& rig, const Clip& site) {
    return WebPhoneRig::eval(rig.page(site), QStringLiteral("[document.getElementById('b').textContent, "
                                                            "document.getElementById('c').checked, "
                                                            "document.body.dataset.changed || ''].join()"))
        .toString();
}

// Keeps the page's thread waiting in its request to "/gate", so a probe sent now waits for
// server.release("/gate"); true once the request is there.
bool holdThePage(WebPhoneRig& rig, const Clip& site) {
    rig.server.serve("/gate", PageServer::Reply{.body = "open", .type = "text/plain", .held = true});
    const int before = rig.server.hits("/gate");
    WebPhoneRig::eval(rig.page(site), QStringLiteral("hold(); true"));
    return QTest::qWaitFor([&] { return rig.server.hits("/gate") > before; }, WebPhoneRig::patienceMs);
}

QJsonObject tapAt(const QString& picture, double x, double y) {
    return {{"id", picture}, {"x", x}, {"y", y}};
}

}  // namespace

class PhoneWebActionsTest : public QObject {
    Q_OBJECT
  private slots:
    // A tap is probed at its point first: text fields and points beyond the page are refused,
    // a checkbox and a button are clicked. Either way the picture is used up.
    void taps_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("marks");
        QTest::newRow("a text field") << 0.75 << 0.1 << probeRefused << "0,false,";
        QTest::newRow("a checkbox") << 0.05 << 0.65 << QString() << "0,true,yes";
        QTest::newRow("a button") << 0.1 << 0.1 << QString() << "1,false,";
        // Nothing lies at the page's right edge, so the probe refuses before the click's bounds test.
        QTest::newRow("x = 1") << 1.0 << 0.1 << probeRefused << "0,false,";
    }
    void taps() {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, error);
        QFETCH(QString, marks);
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/controls", controlsPage);
        const QString picture = rig.seenPicture().value("id").toString();
        QVERIFY(!picture.isEmpty());
        const QString generation = uuidText(rig.remote->generation);

        const QJsonObject answer = rig.command(QStringLiteral("webTap"), tapAt(picture, x, y));
        QVERIFY(!answer.isEmpty());
        QCOMPARE(answer.value("error").toString(), error);
        QTRY_COMPARE(pageMarks(rig, site), marks);
        QVERIFY(uuidText(rig.remote->generation) != generation);
        QVERIFY(!rig.remote->acting);
        // The picture was used up: the phone needs a new one for its next tap.
        QCOMPARE(rig.command(QStringLiteral("webTap"), tapAt(picture, x, y)).value("error").toString(), upFront);
    }

    // Taps refused before the page is probed: nothing is clicked and nothing changes.
    void tapsRefusedUpFront_data() {
        using Prepare = std::function<QJsonObject(WebPhoneRig&, const QString&)>;
        QTest::addColumn<Prepare>("prepare");
        QTest::newRow("an unknown picture") << Prepare([](WebPhoneRig&, const QString&) {
            return tapAt(QStringLiteral("0123456789abcdef0123456789abcdef"), 0.1, 0.1);
        });
        QTest::newRow("x above 1") << Prepare(
            [](WebPhoneRig&, const QString& picture) { return tapAt(picture, 1.5, 0.1); });
        QTest::newRow("y absent") << Prepare([](WebPhoneRig&, const QString& picture) {
            QJsonObject fields = tapAt(picture, 0.1, 0.1);
            fields.remove("y");
            return fields;
        });
        QTest::newRow("a picture 2.8 s old") << Prepare([](WebPhoneRig& rig, const QString& picture) {
            for (int i = 0; i < 6; ++i) {  // 3 s of state messages, the phone answering each
                rig.nextState();
                rig.ping(picture);
            }
            rig.nextState();
            // Still kept (younger than 3.5 s), so it is its age that refuses it.
            return rig.remote->shots.contains(picture) ? tapAt(picture, 0.1, 0.1) : QJsonObject();
        });
        QTest::newRow("the operator's own web check") << Prepare([](WebPhoneRig& rig, const QString& picture) {
            rig.desk->inspection = Target{.project = rig.desk->project().id, .clip = rig.addSite("/own", controlsPage)};
            rig.nextState();
            return tapAt(picture, 0.1, 0.1);
        });
    }
    void tapsRefusedUpFront() {
        QFETCH(std::function<QJsonObject(WebPhoneRig&, const QString&)>, prepare);
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/controls", controlsPage);
        const QString picture = rig.seenPicture().value("id").toString();
        QVERIFY(!picture.isEmpty());
        const QJsonObject fields = prepare(rig, picture);
        QVERIFY(!fields.isEmpty());
        const QString generation = uuidText(rig.remote->generation);

        const QJsonObject answer = rig.command(QStringLiteral("webTap"), fields);
        QCOMPARE(answer.value("error").toString(), upFront);
        QCOMPARE(uuidText(rig.remote->generation), generation);
        QVERIFY(!rig.remote->acting);
        QCOMPARE(pageMarks(rig, site), QStringLiteral("0,false,"));
    }

    // A scroll needs n = 1 or -1, and a point in range.
    void scrolls_data() {
        QTest::addColumn<QJsonValue>("n");
        QTest::addColumn<QString>("error");
        QTest::newRow("n absent") << QJsonValue(QJsonValue::Undefined) << upFront;
        QTest::newRow("n = 0") << QJsonValue(0) << upFront;
        QTest::newRow("n = 2") << QJsonValue(2) << upFront;
        QTest::newRow("n = 1") << QJsonValue(1) << QString();
    }
    void scrolls() {
        QFETCH(QJsonValue, n);
        QFETCH(QString, error);
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/controls", controlsPage);
        const QString picture = rig.seenPicture().value("id").toString();
        QVERIFY(!picture.isEmpty());

        QJsonObject fields = tapAt(picture, 0.5, 0.5);
        if (!n.isUndefined()) fields.insert("n", n);
        const QJsonObject answer = rig.command(QStringLiteral("webScroll"), fields);
        QVERIFY(!answer.isEmpty());
        QCOMPARE(answer.value("error").toString(), error);
        if (error.isEmpty()) {
            // 0.68 of the viewport's 450 points.
            QTRY_COMPARE(WebPhoneRig::eval(rig.page(site), QStringLiteral("scrollY")).toInt(), 306);
        } else {
            QVERIFY(rig.remote->shots.contains(picture));  // refused up front: nothing changed
            QCOMPARE(WebPhoneRig::eval(rig.page(site), QStringLiteral("scrollY")).toInt(), 0);
        }
    }

    // While the first tap waits for its probe, a second one is refused up front; the first goes on.
    void secondTapDuringTheProbe() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/controls", controlsPage);
        const QString picture = rig.seenPicture().value("id").toString();
        QVERIFY(!picture.isEmpty());

        QVERIFY(holdThePage(rig, site));
        QVERIFY(rig.send(QStringLiteral("webTap"), tapAt(picture, 0.1, 0.1)));
        const qint64 first = rig.seq;
        QVERIFY(rig.remote->acting);
        QVERIFY(rig.send(QStringLiteral("webTap"), tapAt(picture, 0.1, 0.1)));
        const qint64 second = rig.seq;

        const QJsonObject refused = rig.answerTo(second);
        QCOMPARE(refused.value("error").toString(), upFront);
        rig.server.release("/gate");
        const QJsonObject done = rig.answerTo(first);
        QVERIFY(!done.isEmpty());
        QVERIFY(!done.contains("error"));
        QVERIFY(rig.messages().indexOf(refused) < rig.messages().indexOf(done));
        QTRY_COMPARE(pageMarks(rig, site), QStringLiteral("1,false,"));
    }

    // A phone link that changes while a tap waits for its probe gets no answer, and nothing is clicked.
    void linkChangesDuringTheProbe() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/controls", controlsPage);
        const QString picture = rig.seenPicture().value("id").toString();
        QVERIFY(!picture.isEmpty());
        const QString firstLink = rig.remote->link;

        QVERIFY(holdThePage(rig, site));
        QVERIFY(rig.send(QStringLiteral("webTap"), tapAt(picture, 0.1, 0.1)));
        const qint64 tapped = rig.seq;
        QVERIFY(rig.remote->acting);

        // The phone leaves and comes back under a new link before the probe answers.
        const QString tab = rig.phone->tab;
        rig.phone->peer->close();
        QTRY_VERIFY(rig.remote->link.isEmpty());
        QVERIFY(!rig.remote->acting);
        rig.phone = std::make_unique<ScriptedPhone>(rig.relay.socketUrl(), *rig.remote, tab);
        QVERIFY(rig.phone->waitLinked());
        QVERIFY(rig.phone->waitMessages(1));
        QVERIFY(!rig.remote->link.isEmpty() && rig.remote->link != firstLink);
        rig.seq = 0;
        QVERIFY(rig.ping());

        rig.server.release("/gate");
        // Scripts answer in order: once this one has, the probe has too.
        QCOMPARE(WebPhoneRig::eval(rig.page(site), QStringLiteral("1")).toInt(), 1);
        // The desk answers in order as well: whatever it sent for the tap comes before the ping's answer.
        QVERIFY(rig.ping());
        QVERIFY(rig.answerTo(tapped, 0).isEmpty());
        QCOMPARE(pageMarks(rig, site), QStringLiteral("0,false,"));
        QVERIFY(!rig.remote->acting);
    }
};

WEB_TEST_MAIN(PhoneWebActionsTest)
#include "tst_phone_web_actions.moc"
