#include "WebRig.h"
#include "WebTestMain.h"
#include "guest/Screenshot.h"
#include "web/SnapshotMirror.h"
#include "web/WebAudience.h"
#include "web/WebSurface.h"

#include <QGraphicsProxyWidget>

namespace {

// Left half red, right half blue, at whatever size the page is laid out.
const QByteArray halves = "<html><body style='margin:0'>"
                          "<div style='position:fixed;left:0;top:0;width:50vw;height:100vh;background:#f00'></div>"
                          "<div style='position:fixed;right:0;top:0;width:50vw;height:100vh;background:#00f'></div>"
                          "</body></html>";

// A frameless window at `area` of the X screen.
std::unique_ptr<QWidget> windowAt(const QRect& area) {
    auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    window->setGeometry(area);
    window->setStyleSheet("background: #808080");
    return window;
}

}  // namespace

// The web display surfaces and the mirror on the session's real screens.
class WebSurfaceTest final : public QObject {
    Q_OBJECT
  private slots:
    void pagesLaidOutAtViewport();
    void sameShowKeepsPage();
    void showMovesPageHere();
    void keptPageGoesToTheLastAsker();
    void zeroSizeLeavesScale();
    void viewportDrawnAtHalfSize();
    void mirrorFollowsPage();
    void writtenBlankWindowOnScreen();
};

// Showing a page must not resize it: the engine would have to draw it again,
// and the surface showed white until it had.
void WebSurfaceTest::pagesLaidOutAtViewport() {
    WebRig rig;
    rig.server.serve("/a", halves);
    rig.pool.layOutAt(QSize(1920, 1080));
    QWebEngineView* shown = rig.loaded(WebRig::clip(rig.server.url("/a")));
    QWebEngineView* waiting = rig.loaded(WebRig::clip(rig.server.url("/a")));
    QVERIFY(shown && waiting);
    QCOMPARE(shown->size(), QSize(1920, 1080));
    WebSurface surface;
    surface.resize(640, 360);
    surface.showPage(shown, QSizeF(1920, 1080));

    // Another guest screen: the page off stage follows, the shown one keeps its surface's size.
    rig.pool.layOutAt(QSize(1280, 720));
    QCOMPARE(waiting->size(), QSize(1280, 720));
    QCOMPARE(shown->size(), QSize(1920, 1080));
    rig.pool.layOutAt(QSize());
    QCOMPARE(waiting->size(), QSize(1280, 720));
}

void WebSurfaceTest::sameShowKeepsPage() {
    WebRig rig;
    rig.server.serve("/a", halves);
    QWebEngineView* page = rig.loaded(WebRig::clip(rig.server.url("/a")));
    QVERIFY(page);
    WebSurface surface;
    surface.resize(640, 360);
    surface.showPage(page, QSizeF(1920, 1080));
    QGraphicsProxyWidget* proxy = page->graphicsProxyWidget();
    QVERIFY(proxy);
    surface.showPage(page, QSizeF(1920, 1080));
    QCOMPARE(page->graphicsProxyWidget(), proxy);
    surface.showPage(page, QSizeF(1440, 810));  // only the viewport changes
    QCOMPARE(page->graphicsProxyWidget(), proxy);
    QCOMPARE(page->size(), QSize(1440, 810));
}

void WebSurfaceTest::showMovesPageHere() {
    WebRig rig;
    rig.server.serve("/a", halves);
    QWebEngineView* page = rig.loaded(WebRig::clip(rig.server.url("/a")));
    QVERIFY(page);
    auto first = windowAt(QRect(10, 10, 320, 180));
    auto second = windowAt(QRect(1290, 10, 320, 180));
    auto* one = new WebSurface(first.get());
    auto* two = new WebSurface(second.get());
    one->resize(320, 180);
    two->resize(320, 180);
    first->show();
    second->show();
    one->showPage(page, QSizeF(1920, 1080));
    QCOMPARE(one->page(), page);
    two->showPage(page, QSizeF(1920, 1080));
    QCOMPARE(two->page(), page);
    QCOMPARE(one->page(), nullptr);
    QCOMPARE(page->window(), page);  // a proxied widget stays a window of its own
    QCOMPARE(page->graphicsProxyWidget()->scene(), two->scene());

    // A surface going away hands the page back to the pool alive; shown at
    // a new size, it is ready again once its picture at that size is there.
    delete two;
    QVERIFY(!page->graphicsProxyWidget());
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool.ready(page), 15000);
}

// The web check keeps its page against the console's pictures rebuilt behind
// it, and gives it to the one that asked last when it lets go.
void WebSurfaceTest::keptPageGoesToTheLastAsker() {
    WebRig rig;
    rig.server.serve("/a", halves);
    QWebEngineView* page = rig.loaded(WebRig::clip(rig.server.url("/a")));
    QVERIFY(page);
    auto window = windowAt(QRect(10, 10, 960, 180));
    auto* monitor = new WebSurface(window.get());
    auto* rebuilt = new WebSurface(window.get());
    auto* check = new WebSurface(window.get());
    check->setKeepsPage(true);
    for (WebSurface* surface : {monitor, rebuilt, check}) surface->resize(320, 180);
    window->show();

    monitor->showPage(page, QSizeF(1920, 1080));
    check->showPage(page, QSizeF(1920, 1080));
    QCOMPARE(check->page(), page);
    QCOMPARE(monitor->page(), nullptr);
    // Asked for meanwhile: it stays where it is kept.
    monitor->showPage(page, QSizeF(1920, 1080));
    rebuilt->showPage(page, QSizeF(1440, 810));
    QCOMPARE(check->page(), page);
    QCOMPARE(rebuilt->page(), nullptr);

    // Let go: to the latest asker, at its viewport.
    check->showPage(nullptr, QSizeF(1920, 1080));
    QCOMPARE(rebuilt->page(), page);
    QCOMPARE(page->size(), QSize(1440, 810));
    QCOMPARE(monitor->page(), nullptr);

    // Taken again, its latest asker gone meanwhile: to the one before it.
    check->showPage(page, QSizeF(1920, 1080));
    delete rebuilt;
    delete check;
    QCOMPARE(monitor->page(), page);

    // Nobody asking: back to the pool, alive.
    auto* last = new WebSurface(window.get());
    last->setKeepsPage(true);
    last->showPage(page, QSizeF(1920, 1080));
    monitor->showPage(nullptr, QSizeF(1920, 1080));
    delete last;
    QVERIFY(!page->graphicsProxyWidget());
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool.ready(page), 15000);
}

void WebSurfaceTest::zeroSizeLeavesScale() {
    WebRig rig;
    rig.server.serve("/a", halves);
    QWebEngineView* page = rig.loaded(WebRig::clip(rig.server.url("/a")));
    QVERIFY(page);
    WebSurface surface;
    surface.resize(960, 540);
    surface.showPage(page, QSizeF(1920, 1080));
    QCOMPARE(surface.transform().m11(), 0.5);
    surface.resize(0, 540);
    QCOMPARE(surface.transform().m11(), 0.5);
    QCOMPARE(surface.transform().m22(), 0.5);
}

void WebSurfaceTest::viewportDrawnAtHalfSize() {
    WebRig rig;
    rig.server.serve("/a", halves);
    QWebEngineView* page = rig.loaded(WebRig::clip(rig.server.url("/a")));
    QVERIFY(page);
    const QRect area(1280 + 100, 100, 1000, 600);
    auto window = windowAt(area);
    auto* surface = new WebSurface(window.get());
    surface->setGeometry(0, 0, 720, 405);
    surface->showPage(page, QSizeF(1440, 810));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_COMPARE(WebRig::eval(page, "window.innerWidth").toInt(), 1440);
    QCOMPARE(page->size(), QSize(1440, 810));

    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenshot(area), near(shot.pixelColor(180, 200), Qt::red, 8)), 10000);
    QVERIFY(near(shot.pixelColor(540, 200), Qt::blue, 8));
    QVERIFY(near(shot.pixelColor(800, 200), QColor(128, 128, 128), 8));  // nothing past the surface
    QVERIFY(near(shot.pixelColor(180, 500), QColor(128, 128, 128), 8));
}

void WebSurfaceTest::mirrorFollowsPage() {
    WebRig rig;
    rig.server.serve("/a", halves);
    QWebEngineView* page = rig.loaded(WebRig::clip(rig.server.url("/a")));
    QVERIFY(page);
    SystemClock clock;
    SnapshotMirror mirror(clock);

    // A page that no window shows gives no picture.
    mirror.start(page, 1920);
    QTest::qWait(200);
    QVERIFY(mirror.frame().isNull());

    auto window = windowAt(QRect(10, 10, 480, 270));
    auto* surface = new WebSurface(window.get());
    surface->setGeometry(0, 0, 480, 270);
    surface->showPage(page, QSizeF(1920, 1080));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY(!mirror.frame().isNull());
    QCOMPARE(mirror.frame().width(), 1920);  // the full viewport, whatever the surface's size
    QTRY_VERIFY(near(mirror.frame().pixelColor(400, 500), Qt::red, 8));

    // At 640 pixels for the console's preview; the first picture comes with the start.
    mirror.start(page, 200);
    QCOMPARE(mirror.width(), 640);
    QVERIFY(!mirror.frame().isNull());
    QCOMPARE(mirror.frame().width(), 640);
    mirror.start(page, 5120);
    QCOMPARE(mirror.width(), 2560);

    // After stop the audience sees black.
    WebAudience audience(mirror);
    audience.resize(320, 180);
    mirror.start(page, 1920);
    QVERIFY(near(audience.grab().toImage().pixelColor(60, 90), Qt::red, 8));
    mirror.stop();
    QVERIFY(mirror.frame().isNull());
    QCOMPARE(audience.grab().toImage().pixelColor(60, 90), QColor(Qt::black));
}

// A blank window that its opener writes into is drawn through a surface on a
// real screen: the pool holds it back until its document is its own.
void WebSurfaceTest::writtenBlankWindowOnScreen() {
    WebRig rig;
    rig.server.serve("/main", halves);
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    QVERIFY(rig.opener(clip));
    WebRig::eval(rig.pool.pageFor(clip.id), "const w = window.open(); "
                                            "w.document.write('<body style=\"margin:0;background:#0f0\"></body>'); 1");
    QVERIFY(rig.changed(1));
    QWebEngineView* written = WebRig::view(rig.pool.guest(clip.id));
    QVERIFY(written);

    const QRect area(1280 + 100, 100, 1000, 600);
    auto window = windowAt(area);
    auto* surface = new WebSurface(window.get());
    surface->setGeometry(0, 0, 720, 405);
    surface->showPage(written, QSizeF(1440, 810));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenshot(area), near(shot.pixelColor(360, 200), Qt::green, 8)), 10000);
    QVERIFY(near(shot.pixelColor(800, 200), QColor(128, 128, 128), 8));
}

WEB_TEST_MAIN(WebSurfaceTest)
#include "tst_web_surface.moc"
