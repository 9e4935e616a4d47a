#include "WebRig.h"
#include "WebTestMain.h"

namespace {

const QByteArray plain = "<html><body><p id=text>page</p></body></html>";

}  // namespace

// A page that opens a blank window and writes its own document into it, as
// print views and small games do. The engine has been seen to take the whole
// process down once such a window's view is shown.
class WebPopupWriteTest final : public QObject {
    Q_OBJECT
  private slots:
    void writtenBlankWindow_data();
    void writtenBlankWindow();
};

void WebPopupWriteTest::writtenBlankWindow_data() {
    QTest::addColumn<QString>("script");
    QTest::newRow("open() then write") << QStringLiteral("const w = window.open(); "
                                                         "w.document.write('<button id=guest>guest</button>'); 1");
    QTest::newRow("open('') then open/write/close")
        << QStringLiteral("const w = window.open(''); w.document.open(); "
                          "w.document.write('<html><body><button id=guest>guest</button></body></html>'); "
                          "w.document.close(); 1");
}

void WebPopupWriteTest::writtenBlankWindow() {
    QFETCH(QString, script);
    WebRig rig;
    rig.server.serve("/main", plain);
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    QWebEngineView* main = rig.loaded(clip);
    QVERIFY(main);
    rig.pool.resume(clip.id, false);

    QCOMPARE(WebRig::eval(main, script).toInt(), 1);
    QTest::qWait(1500);  // the engine's frames for the new window, which took the process down
    QObject* guest = rig.pool.guest(clip.id);
    if (guest) {
        QVERIFY(rig.waitLooking([&] { return rig.pool.ready(guest); }));
        QCOMPARE(WebRig::eval(guest, "document.getElementById('guest') ? 'found' : 'missing'").toString(),
                 QStringLiteral("found"));
    }
    QCOMPARE(WebRig::eval(main, "document.getElementById('text').textContent").toString(), QStringLiteral("page"));
}

WEB_TEST_MAIN(WebPopupWriteTest)
#include "tst_web_popup_write.moc"
