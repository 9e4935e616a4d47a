#include "../web/WebTestMain.h"
#include "remote/WebPhoneRig.h"

#include <functional>

namespace {

const QByteArray plainPage = R"(<html><body style="margin:0">
<button id="b" style="position:absolute;left:0;top:0;width:400px;height:200px">0</button>
<a id="next" href="/other">next</a></body></html>)";
// Coloured, since a page showing only white counts as painted only after 2 s of clock time.
const QByteArray popupPage = R"(<html><body style="margin:0;background:#2a7"><button id="b">guest</button></body></html>)";

QString scopeGrant(const QJsonObject& picture) {
    return picture.value("scope").toString().left(36);
}

// The phone picks a web clip from the web list: the list page first, then "queue" on its token.
QJsonObject queueFromPhone(WebPhoneRig& rig, const Clip& site) {
    rig.nextState();  // a state message showing the clip
    const QJsonObject listed = rig.command(QStringLiteral("list"), {{"id", "web"}, {"n", 0}});
    if (listed.contains("error")) return listed;
    return rig.command(QStringLiteral("queue"), {{"id", "c" + uuidText(site.id)}});
}

// A phone preview of a second web clip, open in the computer's web check and shown there.
Clip previewFromPhone(WebPhoneRig& rig, const QString& path) {
    const Clip site = rig.addSite(path, plainPage);
    const QJsonObject answer = queueFromPhone(rig, site);
    if (answer.isEmpty() || answer.contains("error")) qWarning() << "queue" << answer;
    rig.pool->previewID = site.id;  // as the web check does for the page it shows
    if (!rig.show(rig.pool->page(site))) qWarning() << "the preview did not load";
    return site;
}

// The clip's page opens a pop-up that becomes its guest page, which the console then operates;
// the pop-up is shown as well.
QObject* openGuestPage(WebPhoneRig& rig, const Clip& site) {
    rig.server.serve("/popup", popupPage);
    WebPhoneRig::eval(rig.pool->pageFor(site.id), QStringLiteral("window.open('/popup'); true"));
    if (!QTest::qWaitFor([&] { return rig.pool->guest(site.id) != nullptr; }, 15000)) return nullptr;
    QObject* popup = rig.pool->guest(site.id);
    return rig.show(popup) ? popup : nullptr;
}

}  // namespace

class PhoneWebGrantTest : public QObject {
    Q_OBJECT
  private slots:
    // A capture running when the scope changes is cancelled: only pictures of the new scope reach the phone.
    void scopeChangeCancelsTheCapture() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/p", plainPage);
        const QJsonObject first = rig.seenPicture();
        QVERIFY(!first.isEmpty());
        QCOMPARE(first.value("scope").toString(), rig.grantScope() + "-800.0-450.0-1.0");

        const qsizetype before = rig.messages().size();
        rig.clock.advance(PhoneRemote::tickSeconds);
        QVERIFY(rig.remote->capture);  // its page probe has not answered yet
        rig.page(site)->setZoomFactor(1.5);
        rig.clock.advance(PhoneRemote::tickSeconds);
        const QJsonObject next = rig.nextPicture(before);
        QVERIFY(!next.isEmpty());
        QVERIFY(rig.settled());
        const QString newScope = rig.grantScope() + "-800.0-450.0-1.5";
        QCOMPARE(rig.visual().value("scope").toString(), newScope);
        const QList<QJsonObject> pictures = rig.ofType("picture", before);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures.first().value("scope").toString(), newScope);
    }

    // While the phone's preview is open the state message describes it, not the guest screen, and
    // offers its web take under the grant the visual scope names.
    void stateOfThePreview() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        rig.goLive("/live", plainPage);
        const Clip site = previewFromPhone(rig, "/preview");
        const QJsonObject shown = rig.seenPicture();
        QVERIFY(!shown.isEmpty());
        const QJsonObject state = rig.nextState();
        const QString title = PhoneRemote::title(*rig.remote->preview());
        QCOMPARE(state.value("kind").toString(), QStringLiteral("网页预览"));
        QCOMPARE(state.value("title").toString(), title);
        QCOMPARE(state.value("screen").toString(), QStringLiteral("待播 · 未切出"));
        for (const char* key : {"playable", "album", "paused", "ended"}) QCOMPARE(state.value(key), QJsonValue(false));
        QCOMPARE(state.value("duration").toDouble(), 0.0);
        for (const char* key : {"page", "pages", "buttons", "turning", "next", "end", "phase", "winners"})
            QVERIFY2(!state.contains(key), key);
        QCOMPARE(
            state.value("stage").toObject(),
            (QJsonObject{{"name", QStringLiteral("核对后切出 · ") + title}, {"id", rig.grantScope()}, {"ok", true}}));
        QCOMPARE(
            state.value("visual").toObject(),
            (QJsonObject{{"kind", "web"}, {"scope", shown.value("scope")}, {"label", QStringLiteral("预览 · 网页")}}));
        QCOMPARE(rig.remote->preview()->clip.id, site.id);
    }

    // The console's switch: off closes the phone's preview and stops pictures; each turn renews
    // the grant and tells the phone at once.
    void switchingWebControlOffAndOn() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        rig.goLive("/live", plainPage);
        const Clip previewed = previewFromPhone(rig, "/preview");
        QVERIFY(rig.remote->preview());
        const QJsonObject shown = rig.seenPicture();
        QVERIFY(!shown.isEmpty());
        const QString grantOn = scopeGrant(shown);

        qsizetype before = rig.messages().size();
        rig.remote->setWebEnabled(false);
        QVERIFY(rig.phone->waitMessages(int(before) + 1));
        QCOMPARE(rig.ofType("state", before).size(), 1);
        QCOMPARE(rig.visual().value("label").toString(), QStringLiteral("网页看控已关闭"));
        QCOMPARE(rig.visual().value("scope").toString(), QString());
        QVERIFY(!rig.desk->inspection());
        QVERIFY(!rig.desk->staged());
        const QString grantOff = rig.grantScope();
        QVERIFY(grantOff != grantOn);
        QVERIFY(rig.tick().isEmpty());

        before = rig.messages().size();
        rig.remote->setWebEnabled(true);
        QVERIFY(rig.phone->waitMessages(int(before) + 1));
        QCOMPARE(rig.ofType("state", before).size(), 1);
        QVERIFY(rig.grantScope() != grantOff && rig.grantScope() != grantOn);
        QCOMPARE(rig.visual().value("label").toString(), QStringLiteral("在播 · 网页"));  // the preview stays closed
        QVERIFY(rig.ping());
        const QJsonObject again = rig.seenPicture();
        QCOMPARE(scopeGrant(again), rig.grantScope());
        QVERIFY(previewed.id != rig.desk->liveID());
    }

    // On a previewed page a reload keeps the grant, a change of address renews it.
    void reloadKeepsTheGrantANewAddressRenewsIt() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        rig.server.serve("/other", plainPage);
        const Clip site = previewFromPhone(rig, "/preview");
        const QJsonObject shown = rig.seenPicture();
        QVERIFY(!shown.isEmpty());
        const QString grant = scopeGrant(shown);

        QWebEngineView* view = rig.page(site);
        const int hits = rig.server.hits("/preview");
        view->reload();
        QTRY_VERIFY(rig.server.hits("/preview") > hits && rig.pool->ready(view));
        const QJsonObject reloaded = rig.seenPicture();
        QCOMPARE(scopeGrant(reloaded), grant);
        QCOMPARE(reloaded.value("scope"), shown.value("scope"));

        WebPhoneRig::eval(view, QStringLiteral("document.getElementById('next').click(); true"));
        QTRY_VERIFY(view->url().path() == QStringLiteral("/other") && rig.pool->ready(view));
        const QJsonObject moved = rig.seenPicture();
        QVERIFY(!moved.isEmpty());
        QVERIFY(scopeGrant(moved) != grant);
        QCOMPARE(scopeGrant(moved), rig.grantScope());
    }

    // Previewing the clip that is live opens no web check: the standby is cleared, and a guest
    // pop-up page is handed to the console.
    void previewingTheLiveClip() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/live", plainPage);
        const Clip other = rig.addSite("/other", plainPage);
        rig.desk->staged = Target{.project = rig.desk->project().id, .clip = other};
        QObject* popup = openGuestPage(rig, site);
        QVERIFY(popup);
        rig.desk->selectWebControl(false);  // the console operates the main page
        rig.nextState();
        QCOMPARE(rig.visual().value("label").toString(), QStringLiteral("电脑正在操作原网页"));
        const QString before = rig.grantScope();

        const QJsonObject answer = queueFromPhone(rig, site);
        QVERIFY(!answer.isEmpty());
        QVERIFY(!answer.contains("error"));
        QVERIFY(!rig.desk->inspection());
        QVERIFY(!rig.desk->staged());
        QVERIFY(rig.desk->operatingGuest);
        QVERIFY(rig.grantScope() != before);
        const QJsonObject shown = rig.seenPicture();
        QVERIFY(!shown.isEmpty());
        // The pop-up withdrew the live page: the guest page is shown to the phone, held back.
        QCOMPARE(rig.visual().value("label").toString(), QStringLiteral("预览 · 大屏子页"));
    }

    // The caption of the phone's picture, as the state message carries it.
    void webLabel_data() {
        QTest::addColumn<std::function<void(WebPhoneRig&)>>("setup");
        QTest::addColumn<QString>("label");
        using Setup = std::function<void(WebPhoneRig&)>;
        QTest::newRow("switched off") << Setup([](WebPhoneRig& rig) {
            rig.goLive("/p", plainPage);
            rig.remote->setWebEnabled(false);
        }) << "网页看控已关闭";
        QTest::newRow("a warning") << Setup([](WebPhoneRig& rig) {
            rig.goLive("/p", plainPage);
            rig.nextState();  // binds the grant, which a later warning belongs to
            rig.remote->webWarning = QStringLiteral("私密或受限页面");
        }) << "私密或受限页面";
        QTest::newRow("the guests' pop-up, not operated") << Setup([](WebPhoneRig& rig) {
            openGuestPage(rig, rig.goLive("/p", plainPage));
            rig.desk->selectWebControl(false);
        }) << "电脑正在操作原网页";
        QTest::newRow("the guests' pop-up, operated, on air") << Setup([](WebPhoneRig& rig) {
            openGuestPage(rig, rig.goLive("/p", plainPage));
            rig.desk->webAllowed = true;
        }) << "在播 · 大屏子页";
        QTest::newRow("a page shown nowhere") << Setup([](WebPhoneRig& rig) {
            const Clip site = rig.addSite("/p", plainPage);
            rig.desk->liveProjectID = rig.desk->project().id;
            rig.desk->liveID = site.id;
            rig.desk->webAllowed = true;
        }) << "等待网页加载";
        QTest::newRow("live on air") << Setup([](WebPhoneRig& rig) { rig.goLive("/p", plainPage); }) << "在播 · 网页";
        QTest::newRow("live, held back") << Setup([](WebPhoneRig& rig) {
            rig.goLive("/p", plainPage);
            rig.desk->webAllowed = false;
        }) << "预览 · 网页";
        QTest::newRow("the phone's preview") << Setup([](WebPhoneRig& rig) {
            rig.goLive("/p", plainPage);
            previewFromPhone(rig, "/preview");
        }) << "预览 · 网页";
        QTest::newRow("the preview's pop-up") << Setup([](WebPhoneRig& rig) {
            const Clip site = previewFromPhone(rig, "/preview");
            openGuestPage(rig, site);
            rig.pool->previewOriginal = false;
        }) << "预览 · 大屏子页";
        QTest::newRow("the preview's main page") << Setup([](WebPhoneRig& rig) {
            const Clip site = previewFromPhone(rig, "/preview");
            openGuestPage(rig, site);
            rig.pool->previewOriginal = true;
        }) << "预览 · 网页";
    }
    void webLabel() {
        QFETCH(std::function<void(WebPhoneRig&)>, setup);
        QFETCH(QString, label);
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        setup(rig);
        rig.nextState();
        QCOMPARE(rig.visual().value("kind").toString(), QStringLiteral("web"));
        QCOMPARE(rig.visual().value("label").toString(), label);
    }

    // A take names the grant it was made on: one renewed since (a navigation of the live page) is
    // refused; the present one puts the held-back page on air.
    void takeOnAnOldGrant() {
        WebPhoneRig rig;
        QVERIFY(rig.pair());
        const Clip site = rig.goLive("/live", plainPage);
        rig.desk->webAllowed = false;
        QVERIFY(!rig.seenPicture().isEmpty());
        const QString old = rig.grantScope();
        QCOMPARE(rig.lastState().value("stage").toObject().value("id").toString(), old);

        QWebEngineView* view = rig.page(site);
        const int hits = rig.server.hits("/live");
        view->reload();
        QTRY_VERIFY(rig.server.hits("/live") > hits && rig.pool->ready(view));
        QVERIFY(rig.grantScope() != old);
        QVERIFY(!rig.seenPicture().isEmpty());

        QJsonObject answer = rig.command(QStringLiteral("take"), {{"id", old}});
        QCOMPARE(answer.value("error").toString(), QStringLiteral("请等手机显示目标网页后再切出"));
        QVERIFY(!rig.desk->webAllowed);

        answer = rig.command(QStringLiteral("take"), {{"id", rig.lastState().value("stage").toObject().value("id")}});
        QVERIFY(!answer.isEmpty());
        QVERIFY2(!answer.contains("error"), qPrintable(answer.value("error").toString()));
        QVERIFY(rig.desk->webAllowed);
    }
};

WEB_TEST_MAIN(PhoneWebGrantTest)
#include "tst_phone_web_grant.moc"
