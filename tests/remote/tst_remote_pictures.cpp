#include <QtTest>

#include "../web/WebRig.h"
#include "../web/WebTestMain.h"
#include "remote/RemotePage.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImageWriter>
#include <QRandomGenerator>

#include <memory>

namespace {

QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] = 0xff000000u | random.generate();
    }
    return image;
}

// A page hosted the way a surface hosts it: in a proxy of a shown scene view.
struct Hosted {
    QGraphicsScene scene;
    QGraphicsView screen{&scene};
    explicit Hosted(QWebEngineView* view) {
        view->resize(800, 450);
        proxy = scene.addWidget(view);
        view->show();
        screen.resize(820, 470);
        screen.show();
    }
    // The pool owns the view: hand it back before the scene goes.
    ~Hosted() { proxy->setWidget(nullptr); }
    QGraphicsProxyWidget* proxy = nullptr;
};

std::optional<QString> probed(QObject* view, std::optional<QPointF> point) {
    auto result = std::make_shared<std::optional<std::optional<QString>>>();
    QObject context;
    RemotePage::probe(view, point, &context, [result](std::optional<QString> value) { *result = value; });
    (void)QTest::qWaitFor([&] { return result->has_value(); }, 10000);
    return result->value_or(QStringLiteral("no answer"));
}

const QByteArray plainPage = R"(<html><body style="margin:0">
<button id="b" style="position:absolute;left:0;top:0;width:400px;height:200px" onclick="this.textContent='1'">0</button>
<input id="t" type="text" style="position:absolute;left:400px;top:0;width:400px;height:200px">
<input id="c" type="checkbox" style="position:absolute;left:0;top:250px;width:100px;height:100px">
<div style="height:3000px"></div></body></html>)";

const QByteArray passwordPage = R"(<html><body style="margin:0">
<input type="password" style="position:absolute;left:0;top:0;width:200px;height:40px">
<div style="height:3000px"></div></body></html>)";

// Fields inside an open shadow root count like the document's own.
const QByteArray openShadowPage = R"(<html><body style="margin:0"><div id="host"></div>
<script>document.getElementById('host').attachShadow({mode:'open'}).innerHTML =
  '<input type="password" style="position:absolute;left:0;top:0;width:200px;height:40px">';</script>
<div style="height:3000px"></div></body></html>)";
const QByteArray shadowWidgetsPage = R"(<html><body style="margin:0"><div id="outer"></div>
<script>
const outer = document.getElementById('outer').attachShadow({mode:'open'});
outer.innerHTML = '<button style="position:absolute;left:0;top:0;width:400px;height:200px">go</button><div id="inner"></div>';
outer.getElementById('inner').attachShadow({mode:'open'}).innerHTML =
  '<input type="text" style="position:absolute;left:400px;top:0;width:400px;height:200px">';
</script></body></html>)";

// Private fields out of the page's own reach: in a closed shadow root, and in frames of this
// origin and of another (OTHER stands for the second origin on loopback), nested ones too.
const QByteArray closedShadowPage = R"(<html><body><div id="host"></div>
<script>document.getElementById('host').attachShadow({mode:'closed'}).innerHTML='<input type="password">';</script>
</body></html>)";
const QByteArray framedPassword = R"(<html><body><input type="password"></body></html>)";
const QByteArray framedNothing = R"(<html><body><button>ok</button><input type="checkbox"></body></html>)";
QByteArray framing(const QByteArray& source) {
    return "<html><body><iframe src=\"" + source + "\" style=\"width:400px;height:200px\"></iframe></body></html>";
}
QByteArray sandboxed(const QByteArray& source) {
    return "<html><body><iframe sandbox src=\"" + source + "\"></iframe></body></html>";
}
// A closed root holding a button on the left and a text field on the right, no private field; the
// page keeps the root, as pages that make closed roots do.
const QByteArray closedWidgetsPage = R"(<html><body style="margin:0"><div id="host"></div>
<script>window.closedRoot = document.getElementById('host').attachShadow({mode:'closed'});
closedRoot.innerHTML = '<button style="position:absolute;left:0;top:0;width:400px;height:200px">go</button>' +
  '<input type="text" style="position:absolute;left:400px;top:0;width:400px;height:200px">';</script>
</body></html>)";

}  // namespace

class RemotePicturesTest : public QObject {
    Q_OBJECT
  private slots:
    void plainPictureFitsAtTheFirstQuality() {
        QImage plain(1200, 675, QImage::Format_RGB32);
        plain.fill(QColor(30, 90, 160));
        const std::optional<QByteArray> bytes = RemotePage::jpeg(plain);
        QVERIFY(bytes);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(72);
        QVERIFY(writer.write(plain));
        QCOMPARE(*bytes, buffer.data());
    }

    void noiseIsHalvedUntilItFitsOrGivesNone() {
        const std::optional<QByteArray> bytes = RemotePage::encode(noise(1200, 675)).result();
        // Still above the limit at the lowest quality: halved, down to 150 x 84 at most, or none.
        if (bytes) {
            QVERIFY(bytes->size() <= RemotePage::jpegLimit);
            const QImage back = QImage::fromData(*bytes, "jpeg");
            QVERIFY2(QList<QSize>({{600, 337}, {300, 168}, {150, 84}}).contains(back.size()),
                     qPrintable(QStringLiteral("%1x%2").arg(back.width()).arg(back.height())));
        }
        QVERIFY(!RemotePage::jpeg(QImage()).has_value());
    }

    void probeFingerprintsAndRefuses() {
        WebRig rig;
        rig.server.serve("/plain", plainPage);
        rig.server.serve("/password", passwordPage);
        QWebEngineView* plain = rig.loaded(WebRig::clip(rig.server.url("/plain")));
        QVERIFY(plain);
        Hosted host(plain);
        QTRY_COMPARE(plain->width(), 800);
        // The page lays itself out at the new size a moment later.
        QTRY_COMPARE(WebRig::eval(plain, "innerWidth").toInt(), 800);

        const std::optional<QString> first = probed(plain, std::nullopt);
        QVERIFY(first && !first->isEmpty());
        QCOMPARE(probed(plain, std::nullopt), first);
        QCOMPARE(probed(plain, QPointF(0.1, 0.1)), first);          // the button
        QCOMPARE(probed(plain, QPointF(0.05, 0.65)), first);        // the checkbox
        QCOMPARE(probed(plain, QPointF(0.75, 0.1)), std::nullopt);  // the text field
        QCOMPARE(probed(plain, QPointF(1.0, 0.1)), std::nullopt);   // nothing lies at the right edge

        // A tap changes what the page shows, and so its fingerprint.
        QVERIFY(RemotePage::tap(plain, QPointF(0.1, 0.1)));
        QTRY_COMPARE(WebRig::eval(plain, "document.getElementById('b').textContent").toString(), QStringLiteral("1"));
        QVERIFY(probed(plain, std::nullopt) != first);
        QVERIFY(!RemotePage::tap(plain, QPointF(1.0, 0.5)));
        QVERIFY(!RemotePage::tap(plain, QPointF(0.5, 1.0)));

        const QImage picture = RemotePage::snapshot(plain);
        QCOMPARE(picture.width(), 1200);
        QCOMPARE(picture.height(), 675);

        QWebEngineView* password = rig.loaded(WebRig::clip(rig.server.url("/password")));
        QVERIFY(password);
        QCOMPARE(probed(password, std::nullopt), std::nullopt);
        // Scrolled out of view, the field no longer holds the page back.
        RemotePage::scroll(password, 1);
        QTRY_VERIFY(WebRig::eval(password, "scrollY").toDouble() > 0);
        QVERIFY(probed(password, std::nullopt).has_value());
    }

    void probeWalksOpenShadowRoots() {
        WebRig rig;
        rig.server.serve("/open", openShadowPage);
        QWebEngineView* open = rig.loaded(WebRig::clip(rig.server.url("/open")));
        QVERIFY(open);
        QCOMPARE(probed(open, std::nullopt), std::nullopt);
        RemotePage::scroll(open, 1);
        QTRY_VERIFY(WebRig::eval(open, "scrollY").toDouble() > 0);
        QVERIFY(probed(open, std::nullopt).has_value());
    }

    // The tap probe finds the element under the point inside shadow roots, open or closed: a button
    // there may be tapped, a text field may not.
    void tapsSeeIntoShadowRoots_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("change");  // changes the button's text
        QTest::newRow("open, two deep")
            << shadowWidgetsPage
            << QStringLiteral("document.getElementById('outer').shadowRoot.querySelector('button').textContent='x'");
        QTest::newRow("closed") << closedWidgetsPage
                                << QStringLiteral("closedRoot.querySelector('button').textContent='x'");
    }
    void tapsSeeIntoShadowRoots() {
        QFETCH(QByteArray, page);
        QFETCH(QString, change);
        WebRig rig;
        rig.server.serve("/widgets", page);
        QWebEngineView* widgets = rig.loaded(WebRig::clip(rig.server.url("/widgets")));
        QVERIFY(widgets);
        Hosted host(widgets);
        QTRY_COMPARE(WebRig::eval(widgets, "innerWidth").toInt(), 800);
        const std::optional<QString> shown = probed(widgets, std::nullopt);
        QVERIFY(shown.has_value());
        QCOMPARE(probed(widgets, QPointF(0.1, 0.1)), shown);          // the button
        QCOMPARE(probed(widgets, QPointF(0.75, 0.1)), std::nullopt);  // the text field
        // The button inside the shadow root is part of the fingerprint.
        WebRig::eval(widgets, change);
        QVERIFY(probed(widgets, std::nullopt) != shown);
    }

    // A private field anywhere in the page holds it back: in a closed shadow root, or in a frame
    // of its own origin or of another, however deep; frames without one leave the page pictured.
    void privateFieldsCountInEveryFrame_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<bool>("held");
        QTest::newRow("closed shadow root") << closedShadowPage << true;
        QTest::newRow("same-origin frame") << framing("/password-frame") << true;
        QTest::newRow("cross-origin frame") << framing("OTHER/password-frame") << true;
        QTest::newRow("frame in a cross-origin frame") << framing("OTHER/framing-password") << true;
        QTest::newRow("same-origin frame without one") << framing("/nothing-frame") << false;
        QTest::newRow("cross-origin frame without one") << framing("OTHER/nothing-frame") << false;
        // Frames where the page's scripts never run, and a frame written inline.
        QTest::newRow("sandboxed frame") << sandboxed("/password-frame") << true;
        QTest::newRow("sandboxed frame without one") << sandboxed("/nothing-frame") << false;
        QTest::newRow("inline frame") << QByteArray(R"(<html><body><iframe srcdoc="<input type=password>"></iframe>)")
                                      << true;
    }
    void privateFieldsCountInEveryFrame() {
        QFETCH(QByteArray, page);
        QFETCH(bool, held);
        WebRig rig;
        PageServer other;
        const QByteArray otherOrigin = other.url("/").toEncoded().chopped(1);
        for (PageServer* server : {&rig.server, &other}) {
            server->serve("/password-frame", framedPassword);
            server->serve("/nothing-frame", framedNothing);
            server->serve("/framing-password", framing("/password-frame"));
        }
        rig.server.serve("/page", page.replace("OTHER", otherOrigin));
        QWebEngineView* view = rig.loaded(WebRig::clip(rig.server.url("/page")));
        QVERIFY(view);
        // The document is complete once every frame in it, however deep, has loaded.
        QTRY_COMPARE(WebRig::eval(view, "document.readyState").toString(), QStringLiteral("complete"));
        QCOMPARE(!probed(view, std::nullopt).has_value(), held);
        QCOMPARE(!probed(view, std::nullopt).has_value(), held);  // each probe asks the frames anew
    }
};

WEB_TEST_MAIN(RemotePicturesTest)
#include "tst_remote_pictures.moc"
