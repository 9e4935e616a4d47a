#include "WebRig.h"
#include "WebTestMain.h"

namespace {

const QByteArray plain = "<html><body><p id=text>page</p></body></html>";

}  // namespace

// A page that opens a blank window and writes its own document into it, as
// print views and small games do. Once such a window's view was shown, the
// engine here took the whole process down; now the window shows what was
// written and stays the opener's to script.
class WebPopupWriteTest final : public QObject {
    Q_OBJECT
  private slots:
    void writtenBlankWindowShows_data();
    void writtenBlankWindowShows();
    void blankWindowSentToAnAddress();
    void oversizedWrittenWindowRefused();
};

void WebPopupWriteTest::writtenBlankWindowShows_data() {
    QTest::addColumn<QString>("script");
    QTest::newRow("open() then write") << QStringLiteral(
        "window.w = window.open(); "
        "w.document.write('<button id=guest>guest</button>'); 1");
    QTest::newRow("open('') then open, write, close") << QStringLiteral(
        "window.w = window.open(''); w.document.open(); "
        "w.document.write('<html><body><button id=guest>guest</button></body></html>'); "
        "w.document.close(); 1");
    QTest::newRow("a game that runs in the window") << QStringLiteral(
        "window.w = window.open(); w.document.write('<body><script>"
        "const b = document.createElement(\"button\"); b.id = \"guest\"; "
        "document.body.appendChild(b);</script></body>'); w.document.close(); 1");
}

void WebPopupWriteTest::writtenBlankWindowShows() {
    QFETCH(QString, script);
    WebRig rig;
    rig.server.serve("/main", plain);
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    QWebEngineView* main = rig.opener(clip);
    QVERIFY(main);

    QCOMPARE(WebRig::eval(main, script).toInt(), 1);
    QVERIFY(rig.changed(1));

    QObject* guest = rig.pool.guest(clip.id);
    QVERIFY(guest && guest != main);
    QCOMPARE(rig.changes.last().view, guest);
    QVERIFY(!rig.changes.last().flag);  // a blank window: the console keeps the main page
    QVERIFY(WebRig::view(guest)->isVisible());
    QVERIFY(rig.waitLooking([&] { return rig.pool.ready(guest); }));
    QTRY_COMPARE(WebRig::eval(guest, "document.getElementById('guest') ? 'shown' : 'missing'").toString(),
                 QStringLiteral("shown"));

    // The opener still reaches its window, and the shown window takes more
    // writing (a shown blank window written into later went down the same way).
    QCOMPARE(WebRig::eval(main, "w.document.body.insertAdjacentHTML('beforeend', '<i id=more>more</i>'); 1").toInt(),
             1);
    QTRY_COMPARE(WebRig::eval(guest, "document.getElementById('more') ? 'more' : 'none'").toString(),
                 QStringLiteral("more"));
    QTest::qWait(300);  // frames of the written window, which used to take the process down
    QCOMPARE(WebRig::eval(main, "document.getElementById('text').textContent").toString(), QStringLiteral("page"));
    QVERIFY(rig.failures.isEmpty());
    QVERIFY(rig.refusals.isEmpty());
}

// The opener's own address for its blank window wins over the copy of the blank document.
void WebPopupWriteTest::blankWindowSentToAnAddress() {
    WebRig rig;
    rig.server.serve("/main", plain);
    rig.server.serve("/next", "<html><body><p id=next>next</p></body></html>");
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    QWebEngineView* main = rig.opener(clip);
    QVERIFY(main);

    WebRig::eval(
        main, QStringLiteral("const w = window.open(); w.location = '%1'; 1").arg(rig.server.url("/next").toString()));
    QVERIFY(rig.changed(1));
    QObject* guest = rig.pool.guest(clip.id);
    QVERIFY(guest);
    QVERIFY(rig.waitLooking([&] { return rig.pool.ready(guest); }));
    QCOMPARE(WebRig::view(guest)->url(), rig.server.url("/next"));
    QCOMPARE(WebRig::eval(guest, "document.getElementById('next').textContent").toString(), QStringLiteral("next"));
    QCOMPARE(rig.server.hits("/next"), 1);
}

void WebPopupWriteTest::oversizedWrittenWindowRefused() {
    WebRig rig;
    rig.server.serve("/main", plain);
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    QWebEngineView* main = rig.opener(clip);
    QVERIFY(main);

    WebRig::eval(main, "const w = window.open(); w.document.write('<p>' + 'x'.repeat(2200000) + '</p>'); 1");
    QTRY_COMPARE_WITH_TIMEOUT(rig.refusals.size(), 1, 15000);
    QCOMPARE(rig.refusals[0].first, clip.id);
    QCOMPARE(rig.refusals[0].second, QStringLiteral("网页打开的新窗口无法在本机显示，已留在原页面。"));
    QVERIFY(rig.changes.isEmpty());
    QCOMPARE(rig.pool.guest(clip.id), nullptr);
    QVERIFY(rig.pool.ready(main));
    QVERIFY(rig.failures.isEmpty());
}

WEB_TEST_MAIN(WebPopupWriteTest)
#include "tst_web_popup_write.moc"
