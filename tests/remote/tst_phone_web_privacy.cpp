#include "../web/WebTestMain.h"
#include "remote/WebPhoneRig.h"

namespace {

const QByteArray passwordPage = R"(<html><body style="margin:0">
<input type="password" style="position:absolute;left:0;top:0;width:200px;height:40px">
<button style="position:absolute;left:0;top:100px;width:200px;height:40px">go</button>
<div style="height:3000px"></div></body></html>)";

// The same field inside an open shadow root, as sign-in widgets often put it (coloured, since a page
// showing only white counts as painted only after 2 s of clock time).
const QByteArray shadowPasswordPage = R"(<html><body style="margin:0;background:#2a7"><div id="host"></div>
<script>document.getElementById('host').attachShadow({mode:'open'}).innerHTML =
  '<input type="password" style="position:absolute;left:0;top:0;width:200px;height:40px">';</script>
<div style="height:3000px"></div></body></html>)";

// And inside a closed shadow root, which only a reference kept at its making reaches.
const QByteArray closedPasswordPage = R"(<html><body style="margin:0;background:#2a7"><div id="host"></div>
<script>document.getElementById('host').attachShadow({mode:'closed'}).innerHTML =
  '<input type="password" style="position:absolute;left:0;top:0;width:200px;height:40px">';</script>
<div style="height:3000px"></div></body></html>)";

// A sign-in form in a frame of another origin (coloured, like the pages above).
const QByteArray framedSignIn = R"(<html><body style="background:#27a"><input type="password"></body></html>)";
QByteArray framing(const QUrl& frame) {
    return R"(<html><body style="margin:0;background:#2a7"><iframe src=")" + frame.toEncoded() +
           R"(" style="width:400px;height:200px"></iframe></body></html>)";
}

// A counter that moves on with every task the page runs, so the page never reads the same twice.
const QByteArray restlessPage = R"(<html><body style="margin:0">
<button id="b" style="position:absolute;left:0;top:0;width:400px;height:200px">0</button>
<script>
let n = 0;
const channel = new MessageChannel();
channel.port1.onmessage = () => { document.getElementById('b').textContent = ++n; channel.port2.postMessage(0); };
channel.port2.postMessage(0);
</script></body></html>)";

const QString privateText = QStringLiteral("私密或受限页面");

}  // namespace

class PhoneWebPrivacyTest : public QObject {
    Q_OBJECT
  private slots:
    // A visible password field holds the page back from the phone; scrolled out of view, the next
    // capture ends the hold, tells the phone at once and then sends the picture.
    void passwordFieldHoldsUntilScrolledAway_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("in the document") << passwordPage;
        QTest::newRow("in an open shadow root") << shadowPasswordPage;
        QTest::newRow("in a closed shadow root") << closedPasswordPage;
    }
    void passwordFieldHoldsUntilScrolledAway() {
        QFETCH(QByteArray, page);
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/login", page);
        QVERIFY(rig.tick().isEmpty());
        QVERIFY(rig.settled());
        QVERIFY(rig.remote->privacyHold);
        QVERIFY(rig.ping());
        const QJsonObject held = rig.nextState();
        QCOMPARE(held.value("visual").toObject().value("label").toString(), privateText);
        QCOMPARE(held.value("visual").toObject().value("scope").toString(), "pending-" + rig.grantScope());
        QVERIFY(rig.settled());
        QVERIFY(rig.ofType("picture").isEmpty());
        const QString grant = rig.grantScope();

        WebPhoneRig::eval(rig.page(site), QStringLiteral("scrollTo(0, 1000); true"));
        QTRY_VERIFY(WebPhoneRig::eval(rig.page(site), QStringLiteral("scrollY")).toDouble() > 0);
        const qsizetype before = rig.messages().size();
        const QJsonObject picture = rig.tick();
        QVERIFY(!picture.isEmpty());
        QVERIFY(!rig.remote->privacyHold);
        const QList<QJsonObject> after = rig.messages().mid(before);
        // The tick's own state (still held), the state the ended hold sends at once, then the picture.
        QCOMPARE(after.size(), 3);
        QCOMPARE(after[0].value("visual").toObject().value("label").toString(), privateText);
        QCOMPARE(after[1].value("type").toString(), QStringLiteral("state"));
        QCOMPARE(after[1].value("visual").toObject().value("label").toString(), QStringLiteral("在播 · 网页"));
        QCOMPARE(after[1].value("visual").toObject().value("scope"), picture.value("scope"));
        QCOMPARE(after[2], picture);
        QVERIFY(picture.value("scope").toString().startsWith(grant));
    }

    // A sign-in form in a frame of another origin holds the page back too.
    void passwordFieldInAFrameHolds() {
        PageServer otherOrigin;
        otherOrigin.serve("/sign-in", framedSignIn);
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        rig.goLive("/framed", framing(otherOrigin.url("/sign-in")));
        QCOMPARE(otherOrigin.hits("/sign-in"), 1);
        QVERIFY(rig.tick().isEmpty());
        QVERIFY(rig.settled());
        QVERIFY(rig.remote->privacyHold);
        QVERIFY(rig.ofType("picture").isEmpty());
    }

    // A take during the hold is refused up front.
    void takeDuringTheHoldIsRefused() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        rig.goLive("/login", passwordPage);
        rig.desk->webAllowed = false;
        rig.tick();
        QVERIFY(rig.settled());
        QVERIFY(rig.remote->privacyHold);
        QVERIFY(rig.ping());
        rig.nextState();
        const QJsonObject answer = rig.command(QStringLiteral("take"), {{"id", rig.grantScope()}});
        QCOMPARE(answer.value("error").toString(), QStringLiteral("请等手机显示目标网页后再切出"));
        QVERIFY(!rig.desk->webAllowed);
    }

    // A page that changed during its snapshot is still pictured, but the phone cannot act on it.
    void pageChangingDuringItsSnapshot() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/restless", restlessPage);
        rig.desk->webAllowed = false;  // held back: the phone's "take" is a web take
        const QJsonObject picture = rig.seenPicture();
        QVERIFY(!picture.isEmpty());
        const QString id = picture.value("id").toString();
        QVERIFY(rig.remote->shots.contains(id));
        QVERIFY(!rig.remote->shots.value(id).web);

        rig.nextState();
        QJsonObject answer = rig.command(QStringLiteral("webTap"), {{"id", id}, {"x", 0.1}, {"y", 0.1}});
        QCOMPARE(answer.value("error").toString(), QStringLiteral("网页已变，请等画面更新再点"));
        answer = rig.command(QStringLiteral("take"), {{"id", rig.grantScope()}});
        QCOMPARE(answer.value("error").toString(), QStringLiteral("请等手机显示目标网页后再切出"));
        QVERIFY(!rig.desk->webAllowed);
        QVERIFY(rig.page(site));
    }
};

WEB_TEST_MAIN(PhoneWebPrivacyTest)
#include "tst_phone_web_privacy.moc"
