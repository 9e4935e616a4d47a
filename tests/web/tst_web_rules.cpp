/*
 * Checks the web rules that need no browser engine: which popups open, which links are followed,
 * how load errors are worded, how wide a mirror may be and which files lie within a folder. Except
 * for the folder test, each test gets its rows from the slot with the same name plus _data, which
 * Qt Test runs first, and passes them to a single function. The tests share just two constant
 * opener addresses, so they can run in any order. The folder test works on a real temporary
 * directory, because links must exist on disk to be resolved.
 */
#include "web/WebErrorText.h"
#include "web/WebRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class WebRulesTest final : public QObject {
    Q_OBJECT
  private slots:
    void popupPolicy_data();
    void popupPolicy();
    void schemes_data();
    void schemes();
    void errorSentences_data();
    void errorSentences();
    void mirrorWidths_data();
    void mirrorWidths();
    void folderScope();
};

// Lets QFETCH carry the enum through QVariant. It has to stand at global scope, ahead of the first
// addColumn that uses the type.
Q_DECLARE_METATYPE(PopupVerdict)

namespace {

// The two kinds of origin: the same file target is accepted from the file page and turned down
// from the http one.
const QUrl httpPage(QStringLiteral("http://127.0.0.1/index.html"));
const QUrl filePage = QUrl::fromLocalFile(QStringLiteral("/srv/site/index.html"));

}  // namespace

void WebRulesTest::popupPolicy_data() {
    QTest::addColumn<bool>("targetFrame");
    QTest::addColumn<bool>("hasOwner");
    QTest::addColumn<bool>("liveOrReviewed");
    // A string instead of a QUrl, so that a row can tell a missing address from an empty one.
    QTest::addColumn<QString>("url");  // "-" for none
    QTest::addColumn<QUrl>("opener");
    QTest::addColumn<PopupVerdict>("verdict");

    // The address and the other flags would pass here, so the refusal can come only from the
    // target frame.
    QTest::newRow("target frame") << true << true << true << "https://a.test/" << httpPage << PopupVerdict::refuse;
    QTest::newRow("no owner") << false << false << false << "https://a.test/" << httpPage << PopupVerdict::refuse;
    // With a live owner this mailto address gives refuseAndTell, as the last row shows; the
    // owner's state is decided first and the refusal stays silent.
    QTest::newRow("neither live nor previewed")
        << false << true << false << "mailto:a@b.test" << httpPage << PopupVerdict::refuse;
    QTest::newRow("absent") << false << true << true << "-" << httpPage << PopupVerdict::openBlank;
    QTest::newRow("empty") << false << true << true << "" << httpPage << PopupVerdict::openBlank;
    QTest::newRow("about:blank") << false << true << true << "about:blank" << httpPage << PopupVerdict::openBlank;
    QTest::newRow("about:blank#blocked")
        << false << true << true << "about:blank#blocked" << httpPage << PopupVerdict::openBlank;
    QTest::newRow("http") << false << true << true << "http://a.test/x" << httpPage << PopupVerdict::open;
    QTest::newRow("HTTPS upper case") << false << true << true << "HTTPS://a.test/x" << filePage << PopupVerdict::open;
    QTest::newRow("file from file") << false << true << true << "file:///srv/site/b.html" << filePage
                                    << PopupVerdict::open;
    QTest::newRow("file from http") << false << true << true << "file:///srv/site/b.html" << httpPage
                                    << PopupVerdict::refuseAndTell;
    QTest::newRow("mailto") << false << true << true << "mailto:a@b.test" << httpPage << PopupVerdict::refuseAndTell;
}

void WebRulesTest::popupPolicy() {
    QFETCH(bool, targetFrame);
    QFETCH(bool, hasOwner);
    QFETCH(bool, liveOrReviewed);
    QFETCH(QString, url);
    QFETCH(QUrl, opener);
    QFETCH(PopupVerdict, verdict);
    // "-" becomes nullopt, while "" becomes a present but empty QUrl; both must end in openBlank.
    const PopupRequest request{
        .targetFrame = targetFrame,
        .hasOwner = hasOwner,
        .ownerLiveOrReviewed = liveOrReviewed,
        .url = url == QLatin1String("-") ? std::nullopt : std::optional(QUrl(url)),
        .openerUrl = opener,
    };
    QCOMPARE(popupVerdict(request), verdict);
}

void WebRulesTest::schemes_data() {
    QTest::addColumn<QUrl>("target");
    QTest::addColumn<QUrl>("origin");
    QTest::addColumn<bool>("follows");
    QTest::newRow("http") << QUrl("http://a.test/") << httpPage << true;
    QTest::newRow("https") << QUrl("https://a.test/") << filePage << true;
    QTest::newRow("about") << QUrl("about:blank") << httpPage << true;
    QTest::newRow("data") << QUrl("data:text/html,hi") << httpPage << true;
    QTest::newRow("blob") << QUrl("blob:http://a.test/1234") << httpPage << true;
    QTest::newRow("file from file") << QUrl("file:///srv/site/b.html") << filePage << true;
    QTest::newRow("file from http") << QUrl("file:///srv/site/b.html") << httpPage << false;
    QTest::newRow("mailto") << QUrl("mailto:a@b.test") << httpPage << false;
    QTest::newRow("tel") << QUrl("tel:+4912345") << filePage << false;
    QTest::newRow("another program") << QUrl("steam://run/1") << httpPage << false;
    QTest::newRow("ftp") << QUrl("ftp://a.test/") << httpPage << false;
}

void WebRulesTest::schemes() {
    QFETCH(QUrl, target);
    QFETCH(QUrl, origin);
    QFETCH(bool, follows);
    QCOMPARE(followsLink(target, origin), follows);
}

void WebRulesTest::errorSentences_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("engineText");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("refused") << -102 << "" << "无法连接到服务器（net::ERR_CONNECTION_REFUSED）";
    // The engine's text "x" must not show up in the sentence: a known code brings its own wording.
    QTest::newRow("unresolved") << -105 << "x" << "找不到服务器（net::ERR_NAME_NOT_RESOLVED）";
    QTest::newRow("time limit") << timedOutCode << "" << "等待超时（net::ERR_TIMED_OUT）";
    QTest::newRow("outside the folder") << -20 << "" << "不允许读取素材文件夹以外的文件（net::ERR_BLOCKED_BY_CLIENT）";
    // A certificate code with no name of its own still gets the certificate sentence, with the
    // number in place of the name.
    QTest::newRow("unknown certificate error") << -213 << "" << "网站证书无效（错误 -213）";
    // The spaces around the engine's text are trimmed before it goes into the brackets.
    QTest::newRow("unknown with the engine's text") << -9999 << " net::ERR_X " << "无法打开网页（net::ERR_X）";
    QTest::newRow("unknown without text") << -9999 << "" << "无法打开网页（错误 -9999）";
}

void WebRulesTest::errorSentences() {
    QFETCH(int, code);
    QFETCH(QString, engineText);
    QFETCH(QString, sentence);
    QCOMPARE(webErrorText(code, engineText), sentence);
}

void WebRulesTest::mirrorWidths_data() {
    QTest::addColumn<double>("asked");
    QTest::addColumn<int>("taken");
    QTest::newRow("200") << 200.0 << 640;
    QTest::newRow("1920") << 1920.0 << 1920;
    QTest::newRow("5120") << 5120.0 << 2560;
    // NaN compares false with both limits, so a plain clamp would let it through to the int
    // conversion, which is undefined for it. It has to land on the lower limit, 640.
    QTest::newRow("not a number") << std::nan("") << 640;
}

void WebRulesTest::mirrorWidths() {
    QFETCH(double, asked);
    QFETCH(int, taken);
    QCOMPARE(mirrorWidth(asked), taken);
}

void WebRulesTest::folderScope() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("site/images"));
    QVERIFY(QDir(dir.path()).mkpath("outside"));
    // Makes site/escape a link to the outside folder, so its path looks inside while its target is
    // not.
    QVERIFY(QFile::link(dir.filePath("outside"), dir.filePath("site/escape")));
    const QString site = dir.filePath("site");
    const auto file = [&](const QString& path) { return QUrl::fromLocalFile(dir.filePath(path)); };
    // None of the files named here are created, so the check has to answer for paths that don't
    // exist too.
    QVERIFY(insideFolder(file("site/index.html"), site));
    QVERIFY(insideFolder(file("site/images/a.png"), site));
    QVERIFY(!insideFolder(file("outside/a.png"), site));
    // The text of this path starts with the site folder; only resolving the ".." shows that it
    // leaves it.
    QVERIFY(!insideFolder(file("site/../outside/a.png"), site));
    QVERIFY(!insideFolder(file("site/escape"), site));    // a link out of the folder
    QVERIFY(!insideFolder(file("sitewide/a.png"), site));  // a sibling sharing the prefix
    // The folder limits file addresses only, so an https address passes.
    QVERIFY(insideFolder(QUrl("https://a.test/x.png"), site));
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(WebRulesTest)
#include "tst_web_rules.moc"
