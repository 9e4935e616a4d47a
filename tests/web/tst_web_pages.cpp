/*
 * Runs the page pool against real engine views and a loopback server, and checks when a page
 * counts as ready, what waiters and owner are told, and how pop-ups, links and sound behave. Each
 * test has its own WebRig, so recorded callbacks and hit counts start from nothing. Two kinds of
 * time are at work: engine and server run in real time and are polled, while the pool's load limit
 * and its looks at white pages follow a manual clock that moves only when advanced. Mostly white
 * pages are therefore awaited with waitLooking().
 */
#include "WebRig.h"
#include "WebTestMain.h"
#include "web/EnginePicture.h"
#include "web/MediaGate.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Mostly white, like the view's clear colour, so a test that loads it has to let the manual clock
// move before it becomes ready.
const QByteArray plain = "<html><body><p id=text>page</p></body></html>";

// name() yields the #rrggbb form that CSS reads. Without a margin the colour fills the view, so
// any pixel can be sampled.
QByteArray filled(QColor colour) {
    return QStringLiteral("<html><body style='margin:0;background:%1'></body></html>").arg(colour.name()).toUtf8();
}

// Allows 12 steps per channel for small colour differences between the page's style and the
// grabbed picture.
bool near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12 && qAbs(a.blue() - b.blue()) <= 12;
}

// Grabs what the view itself shows at this moment, which is the picture a viewer would get, not
// what the page's document says.
QColor pixel(QWidget* view, QPoint at) {
    return view->grab().toImage().pixelColor(at);
}

// Records what the desktop would have been asked to open.
class UrlHandler final : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    // Has to be a slot: QDesktopServices calls it by name through the meta-object.
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

// QtTest runs the private slots as tests, so a helper must not be declared among them.
class WebPagesTest final : public QObject {
    Q_OBJECT
  private slots:
    void readyAtOnceWhenCommitted();
    void readyOnlyWithThePagesPicture();
    void newSizeWaitsForItsPicture();
    void newLayoutWaitsForThePage();
    void plainWhitePageReadyAfterItsLooks();
    void idlePageReloadsForWaiter();
    void laterWaiterReplacesEarlier();
    void dropDiscardsWaiter();
    void failureTellsWaiterAndOwner();
    void httpErrorStatusCountsAsLoaded();
    void killedRendererTellsBoth();
    void stalledLoadStopsAtLimit();
    void replacedOrStoppedLoadReportsNothing();
    void fragmentIsNoNavigation();
    void popupsChain();
    void closingPopupsCascades();
    void blankPopupAndRefusals();
    void mailLinkClickRefused();
    void soundRulePerView();
    void localPageStaysInFolder();
    void alertOpensNothing();
};

void WebPagesTest::readyAtOnceWhenCommitted() {
    WebRig rig;
    rig.server.serve("/a", plain);
    const Clip clip = WebRig::clip(rig.server.url("/a"));
    QWebEngineView* main = rig.loaded(clip);
    QVERIFY(main);
    // Asking again hands out the same view, and pageFor() finds it by the clip's id; neither makes
    // a second page.
    QCOMPARE(rig.pool.page(clip), main);
    QCOMPARE(rig.pool.pageFor(clip.id), main);
    bool answered = false;
    rig.pool.whenReady(clip, [&](std::optional<QString> failure) {
        // A failing QVERIFY in a callback leaves only the callback. `answered` then stays false,
        // and the check after the call stops the test.
        QVERIFY(!failure);
        answered = true;
    });
    // No event loop has run since whenReady(), so the answer must have come from inside that call.
    QVERIFY(answered);
    // Gives an unwanted reload time to reach the server; one hit and one navigation mean there was
    // none.
    QTest::qWait(200);
    QCOMPARE(rig.server.hits("/a"), 1);
    QCOMPARE(rig.navigations.size(), 1);
}

// The waiter hears of a page when the view shows the page's own picture,
// never its clear colour (white): every page of a run, each answered
// whenever it comes, also the instant its load finishes.
void WebPagesTest::readyOnlyWithThePagesPicture() {
    WebRig rig;
    for (int i = 0; i < 6; ++i) {
        // Hues 60 degrees apart with strong saturation: no page comes near white, and neighbours
        // differ by far more than near() allows.
        const QColor colour = QColor::fromHsv(i * 60, 220, 200);
        const QString path = QStringLiteral("/page%1").arg(i);
        rig.server.serve(path, filled(colour));
        const Clip clip = WebRig::clip(rig.server.url(path));
        std::optional<QColor> seen;
        // The pixel is taken inside the callback because the instant of the answer is what counts;
        // a moment later, a view that was still white could already show the page.
        rig.pool.whenReady(clip, [&](std::optional<QString> failure) {
            QVERIFY(!failure);
            QWebEngineView* main = WebRig::view(rig.pool.pageFor(clip.id));
            QVERIFY(rig.pool.ready(main));
            seen = pixel(main, QPoint(main->width() / 2, main->height() / 2));
        });
        // The manual clock is not advanced here: a coloured page has to be recognised without any
        // timed looks.
        QTRY_VERIFY_WITH_TIMEOUT(seen.has_value(), 15000);
        QVERIFY2(near(*seen, colour), qPrintable(seen->name() + QStringLiteral(" for ") + colour.name()));
    }
}

// Laid out anew, a page is not ready until the engine's picture covers the
// new size; the view then shows the page to its far corner.
void WebPagesTest::newSizeWaitsForItsPicture() {
    WebRig rig;
    const QColor colour(0, 112, 192);
    rig.server.serve("/blue", filled(colour));
    const Clip clip = WebRig::clip(rig.server.url("/blue"));
    QWebEngineView* main = rig.loaded(clip);
    QVERIFY(main);
    // The sizes grow, shrink and grow again from the starting 1440 by 810, so a picture both
    // smaller and larger than the view is left over in turn.
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 720), QSize(1440, 810)}) {
        rig.pool.layOutAt(size);
        QCOMPARE(main->size(), size);
        // Checked before any event is handled: layOutAt() itself has to withdraw the readiness, or
        // a caller could show the old picture in between.
        QVERIFY(!rig.pool.ready(main));
        QTRY_VERIFY_WITH_TIMEOUT(rig.pool.ready(main), 15000);
        // The far corner is the last place an old picture would cover. After 1280 by 720, for
        // example, pixel (1439, 809) lies outside it.
        QVERIFY(near(pixel(main, QPoint(size.width() - 1, size.height() - 1)), colour));
    }
}

// While a page is busy laying itself out at a new size, the engine already
// draws frames of that size from the old layout: not ready until the page
// has drawn its new layout, which it tells without the clock moving.
void WebPagesTest::newLayoutWaitsForThePage() {
    WebRig rig;
    const QColor left(0, 192, 0), right(0, 0, 255);
    // The halves are sized in viewport units, so their border follows the layout width. The resize
    // handler then keeps the page's script busy for 1.5 seconds, which holds back the new layout.
    rig.server.serve("/halves", QStringLiteral("<html><body style='margin:0;background:#fff'>"
                                               "<div style='position:fixed;left:0;top:0;width:50vw;height:100vh;"
                                               "background:%1'></div>"
                                               "<div style='position:fixed;right:0;top:0;width:50vw;height:100vh;"
                                               "background:%2'></div><script>addEventListener('resize', () => {"
                                               " const end = performance.now() + 1500;"
                                               " while (performance.now() < end); });</script></body></html>")
                                    .arg(left.name(), right.name())
                                    .toUtf8());
    const Clip clip = WebRig::clip(rig.server.url("/halves"));
    QWebEngineView* main = rig.loaded(clip);
    QVERIFY(main);
    // At this width the border between the halves lies at x = 720. At 960 it moves to 480, so x =
    // 500 is green in the old layout and blue in the new one.
    QCOMPARE(main->size(), QSize(1440, 810));
    rig.pool.layOutAt(QSize(960, 540));
    QTest::qWait(700);  // the page is still busy with its new layout
    QVERIFY(!rig.pool.ready(main));
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool.ready(main), 15000);
    QVERIFY(near(pixel(main, QPoint(500, 270)), right));  // the new layout's right half, not the old left one
    QVERIFY(near(pixel(main, QPoint(460, 270)), left));
}

// A plain white page looks like the view's clear colour: it is taken as
// painted only once it has been looked at for its time on the clock, however
// long the clock stands still meanwhile.
void WebPagesTest::plainWhitePageReadyAfterItsLooks() {
    WebRig rig;
    rig.server.serve("/white", filled(Qt::white));
    const Clip clip = WebRig::clip(rig.server.url("/white"));
    bool answered = false;
    rig.pool.whenReady(clip, [&](std::optional<QString> failure) {
        QVERIFY(!failure);
        answered = true;
    });
    QWebEngineView* main = WebRig::view(rig.pool.pageFor(clip.id));
    // Waits for the document without moving the clock, so that from here on only the looks at the
    // white picture are outstanding.
    QTRY_COMPARE_WITH_TIMEOUT(WebRig::eval(main, "document.readyState").toString(), QStringLiteral("complete"), 15000);
    QTest::qWait(1000);  // the engine's frames arrive; the clock stands still
    QCOMPARE(pixel(main, QPoint(main->width() / 2, main->height() / 2)), QColor(Qt::white));
    QVERIFY(!rig.pool.ready(main));

    // Stops two looks short of the full time. Were whiteAfter ten pauses, eight would be stepped
    // through here and the three added later would make eleven, just past the limit.
    const int looksBefore = int(EnginePicture::whiteAfter / EnginePicture::lookPause) - 2;
    for (int look = 0; look < looksBefore; ++look) {
        rig.clock.advance(EnginePicture::lookPause);
        // Runs the event loop, so that what one advance sets off is done before the next one.
        QTest::qWait(10);
        QVERIFY2(!rig.pool.ready(main), qPrintable(QStringLiteral("ready after %1 looks").arg(look + 1)));
    }
    QVERIFY(!answered);
    rig.clock.advance(3 * EnginePicture::lookPause);
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QVERIFY(rig.pool.ready(main));
}

// A load stopped by hand leaves the page neither loading nor ready. A new waiter would then wait
// for good, so whenReady() has to start the load again.
void WebPagesTest::idlePageReloadsForWaiter() {
    WebRig rig;
    rig.server.serve("/slow", PageServer::Reply{.hangs = true});
    const Clip clip = WebRig::clip(rig.server.url("/slow"));
    QWebEngineView* main = WebRig::view(rig.pool.page(clip));
    QTRY_COMPARE(rig.server.hits("/slow"), 1);
    main->page()->triggerAction(QWebEnginePage::Stop);
    QTRY_VERIFY(!main->page()->isLoading());
    QVERIFY(!rig.pool.ready(main));

    // The path now answers, so the second request can succeed; the hit count below proves that it
    // was made.
    rig.server.serve("/slow", plain);
    // The outer optional tells whether an answer came, the inner one carries the failure text. An
    // answer without a failure fills the outer and leaves the inner empty.
    std::optional<std::optional<QString>> answer;
    rig.pool.whenReady(clip, [&](std::optional<QString> failure) { answer = failure; });
    QVERIFY(rig.waitLooking([&] { return answer.has_value(); }));
    QVERIFY(!answer->has_value());
    QCOMPARE(rig.server.hits("/slow"), 2);
    QVERIFY(rig.failures.isEmpty());
}

// The pool keeps one waiter: a second whenReady() takes the place of the first, which is never
// called, even when both ask for the same clip.
void WebPagesTest::laterWaiterReplacesEarlier() {
    WebRig rig;
    rig.server.serve("/a", plain);
    const Clip clip = WebRig::clip(rig.server.url("/a"));
    int first = 0, second = 0;
    rig.pool.whenReady(clip, [&](std::optional<QString>) { ++first; });
    rig.pool.whenReady(clip, [&](std::optional<QString>) { ++second; });
    QVERIFY(rig.waitLooking([&] { return second == 1; }));
    // The first waiter gets a little longer, in case its answer would come after the second one's.
    QTest::qWait(100);
    QCOMPARE(first, 0);

    // cancelWait() drops a waiter unanswered as well.
    int cancelled = 0;
    // Same address but a new clip id, so this is a page of its own that still has to load.
    const Clip other = WebRig::clip(rig.server.url("/a"));
    rig.pool.whenReady(other, [&](std::optional<QString>) { ++cancelled; });
    rig.pool.cancelWait();
    // Cancelling takes away only the callback; the page itself goes on loading and becomes ready.
    QVERIFY(rig.waitLooking([&] { return rig.pool.ready(rig.pool.pageFor(other.id)); }));
    QCOMPARE(cancelled, 0);
}

void WebPagesTest::dropDiscardsWaiter() {
    WebRig rig;
    rig.server.serve("/slow", PageServer::Reply{.hangs = true});
    const Clip clip = WebRig::clip(rig.server.url("/slow"));
    int answers = 0;
    rig.pool.whenReady(clip, [&](std::optional<QString>) { ++answers; });
    // A QPointer turns null when the view is destroyed, which is how the teardown is seen below.
    QPointer<QWebEngineView> main = WebRig::view(rig.pool.pageFor(clip.id));
    // The request has to be under way, so that the drop meets a load in progress.
    QTRY_COMPARE(rig.server.hits("/slow"), 1);
    rig.pool.drop(clip.id);
    QCOMPARE(rig.pool.pageFor(clip.id), nullptr);
    QTRY_VERIFY(!main);  // torn down
    // Moves past the load limit: the dropped page's timeout must have gone with it and may neither
    // answer nor report.
    rig.clock.advance(WebPagePool::loadLimit + 1);
    QCOMPARE(answers, 0);
    QVERIFY(rig.failures.isEmpty());
}

void WebPagesTest::failureTellsWaiterAndOwner() {
    WebRig rig;
    quint16 closedPort = 0;
    {
        // Listening on port 0 picks a free port, and leaving the scope closes it again. The
        // address is then well formed, but nothing listens there.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    const Clip clip = WebRig::clip(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)));
    std::optional<std::optional<QString>> answer;
    rig.pool.whenReady(clip, [&](std::optional<QString> failure) { answer = failure; });
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 15000);
    const QString reason = QStringLiteral("无法连接到服务器（net::ERR_CONNECTION_REFUSED）");
    QCOMPARE(answer->value_or(QString()), QStringLiteral("网页加载失败：") + reason);
    // Waiter and owner are each told once, with the same text.
    QCOMPARE(rig.failures.size(), 1);
    QCOMPARE(rig.failures[0].first, clip.id);
    QCOMPARE(rig.failures[0].second, QStringLiteral("网页加载失败：") + reason);
    // The clip keeps its page after the failure, but that page does not count as ready.
    QVERIFY(!rig.pool.ready(rig.pool.pageFor(clip.id)));
}

// A 404 that brings a body is a page like any other and can be shown. Only a load that gets no
// page is a failure.
void WebPagesTest::httpErrorStatusCountsAsLoaded() {
    WebRig rig;
    rig.server.serve("/gone", PageServer::Reply{.body = "<p>gone</p>", .status = 404});
    const Clip clip = WebRig::clip(rig.server.url("/gone"));
    std::optional<std::optional<QString>> answer;
    rig.pool.whenReady(clip, [&](std::optional<QString> failure) { answer = failure; });
    QVERIFY(rig.waitLooking([&] { return answer.has_value(); }));
    QVERIFY(!answer->has_value());
    QVERIFY(rig.failures.isEmpty());
}

void WebPagesTest::killedRendererTellsBoth() {
    WebRig rig;
    rig.server.serve("/a", plain);
    const Clip clip = WebRig::clip(rig.server.url("/a"));
    QWebEngineView* main = rig.loaded(clip);
    QVERIFY(main);
    // The renderer's process id is read while the page is loaded, as the kill needs it after the
    // reload has begun.
    const qint64 pid = main->page()->renderProcessPid();
    QVERIFY(pid > 0);

    // A waiter of a reloading page hears of the exit.
    rig.pool.cancelWait();
    std::optional<std::optional<QString>> answer;
    // The reload is made to hang, so the waiter cannot be answered by a successful load before the
    // process dies.
    rig.server.serve("/a", PageServer::Reply{.hangs = true});
    main->reload();
    QTRY_VERIFY(!rig.pool.ready(main));
    rig.pool.whenReady(clip, [&](std::optional<QString> failure) { answer = failure; });
    // SIGKILL cannot be caught, so the renderer ends as in a crash; a result of 0 says only that
    // the signal was sent.
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 15000);
    QCOMPARE(answer->value_or(QString()), QStringLiteral("网页进程已退出，请重新打开。"));
    QTRY_COMPARE(rig.failures.size(), 1);
    // The owner's text differs from the waiter's: it asks for a refresh, while the waiter is asked
    // to open the page again.
    QCOMPARE(rig.failures[0].second, QStringLiteral("网页进程已退出，请刷新。"));
    QVERIFY(!rig.pool.ready(main));
}

void WebPagesTest::stalledLoadStopsAtLimit() {
    WebRig rig;
    rig.server.serve("/slow", PageServer::Reply{.hangs = true});
    const Clip clip = WebRig::clip(rig.server.url("/slow"));
    std::optional<std::optional<QString>> answer;
    rig.pool.whenReady(clip, [&](std::optional<QString> failure) { answer = failure; });
    // Waits until the navigation has begun before the clock is moved towards the limit.
    QTRY_COMPARE(rig.navigations.size(), 1);
    // One unit short of the limit, where nothing may be told yet; the advance by 2 then ends one
    // unit past it.
    rig.clock.advance(WebPagePool::loadLimit - 1);
    QTest::qWait(50);
    QVERIFY(!answer);
    rig.clock.advance(2);
    // Checked without running the event loop: the timeout answers from within advance().
    QVERIFY(answer.has_value());
    QCOMPARE(answer->value_or(QString()), QStringLiteral("网页加载失败：等待超时（net::ERR_TIMED_OUT）"));
    // Answering is not enough, the pool must also stop the engine's load, which would otherwise
    // hang on.
    QTRY_VERIFY(!WebRig::view(rig.pool.pageFor(clip.id))->page()->isLoading());
    QCOMPARE(rig.failures.size(), 1);  // the stop that followed told nothing more
}

// Both ways of ending a load on purpose leave it unfinished in the engine, yet the owner must not
// hear of them as failures.
void WebPagesTest::replacedOrStoppedLoadReportsNothing() {
    WebRig rig;
    rig.server.serve("/slow", PageServer::Reply{.hangs = true});
    rig.server.serve("/a", plain);
    const Clip clip = WebRig::clip(rig.server.url("/slow"));
    QWebEngineView* main = WebRig::view(rig.pool.page(clip));
    QTRY_COMPARE(rig.server.hits("/slow"), 1);
    main->load(rig.server.url("/a"));  // replaces the hanging load
    QVERIFY(rig.waitLooking([&] { return rig.pool.ready(main); }));
    main->load(rig.server.url("/slow"));
    QTRY_COMPARE(rig.server.hits("/slow"), 2);
    main->page()->triggerAction(QWebEnginePage::Stop);
    QTRY_VERIFY(!main->page()->isLoading());
    // Time for a late report of the aborted load, which would appear in `failures`.
    QTest::qWait(200);
    QVERIFY(rig.failures.isEmpty());
}

void WebPagesTest::fragmentIsNoNavigation() {
    WebRig rig;
    rig.server.serve("/a", "<html><body><p id=part>a</p></body></html>");
    rig.server.serve("/b", plain);
    const Clip clip = WebRig::clip(rig.server.url("/a"));
    QWebEngineView* main = rig.loaded(clip);
    QVERIFY(main);
    const qsizetype before = rig.navigations.size();
    // The closing 1 gives the script a plain number as its result, instead of the value of the
    // statement before it.
    WebRig::eval(main, "location.hash = '#part'; 1");
    QTRY_COMPARE(main->url().fragment(), QStringLiteral("part"));
    QTest::qWait(200);
    QCOMPARE(rig.navigations.size(), before);
    // Moving to a fragment keeps the document, so the page stays ready without a new load.
    QVERIFY(rig.pool.ready(main));

    WebRig::eval(main, QStringLiteral("location.href = '%1'; 1").arg(rig.server.url("/b").toString()));
    // The counterpart: a change to another address is reported exactly once, with the view it
    // happened in.
    QTRY_COMPARE(rig.navigations.size(), before + 1);
    QCOMPARE(rig.navigations.last().second, main);
    QVERIFY(rig.waitLooking([&] { return rig.pool.ready(main); }));
}

// Pop-ups of a clip form a chain whose last window is the guest page. A window opened from further
// up first closes everything below its opener, and the replaced views are destroyed.
void WebPagesTest::popupsChain() {
    WebRig rig;
    for (const char* path : {"/a", "/b", "/c"}) rig.server.serve(path, plain);
    rig.server.serve("/main", plain);
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    // A merely loaded page may not open windows, so the page is made live first.
    QWebEngineView* main = rig.opener(clip);
    QVERIFY(main);
    const auto open = [&](QObject* from, const char* path) {
        // Counted before the script runs, so that changed() waits for this window's own report and
        // not an earlier one.
        const qsizetype count = rig.changes.size();
        WebRig::eval(from, QStringLiteral("window.open('%1'); 1").arg(rig.server.url(path).toString()));
        return rig.changed(count + 1);
    };

    QVERIFY(open(main, "/a"));
    QObject* a = rig.pool.guest(clip.id);
    QVERIFY(a && a != main);
    QCOMPARE(rig.changes.last().view, a);
    // The flag is true for a window opened with an address; blankPopupAndRefusals() sees it false
    // for one without.
    QVERIFY(rig.changes.last().flag);
    // A pop-up takes over the main page's zoom, so both are drawn at the same scale.
    QCOMPARE(WebRig::view(a)->zoomFactor(), main->zoomFactor());
    QVERIFY(rig.waitLooking([&] { return rig.pool.ready(a); }));

    QVERIFY(open(a, "/b"));
    // Held as a QPointer because this view is about to be replaced, and its destruction is
    // checked.
    QPointer<QObject> b = rig.pool.guest(clip.id);
    QVERIFY(b && b != a);

    // A window from A replaces B: [A, C].
    QVERIFY(open(a, "/c"));
    QObject* c = rig.pool.guest(clip.id);
    QVERIFY(c != a && c != b);
    QTRY_VERIFY(!b);

    // A window from the main page replaces both: [D].
    QPointer<QObject> keptA = a, keptC = c;
    QVERIFY(open(main, "/a"));
    QObject* d = rig.pool.guest(clip.id);
    QVERIFY(d != a && d != c);
    QTRY_VERIFY(!keptA && !keptC);
    QCOMPARE(rig.changes.last().view, d);

    // A pop-up's window while the clip is neither live nor reviewed stays closed.
    rig.pool.suspend(clip.id);
    const qsizetype count = rig.changes.size();
    // The clip was suspended, so the request is dropped quietly: no change is reported, and no
    // failure either.
    WebRig::eval(main, QStringLiteral("window.open('%1'); 1").arg(rig.server.url("/b").toString()));
    QTest::qWait(300);
    QCOMPARE(rig.changes.size(), count);
    QVERIFY(rig.failures.isEmpty());

    // The clip under review may open windows, and the check hears of them.
    QObject* previewed = nullptr;
    // Setting the id is enough to permit windows again, although the clip is still suspended.
    rig.pool.previewID = clip.id;
    rig.pool.previewChanged = [&](QObject* view) { previewed = view; };
    QVERIFY(open(main, "/b"));
    QCOMPARE(previewed, rig.pool.guest(clip.id));
}

void WebPagesTest::closingPopupsCascades() {
    WebRig rig;
    for (const char* path : {"/main", "/a", "/b"}) rig.server.serve(path, plain);
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    QWebEngineView* main = rig.opener(clip);
    QVERIFY(main);
    const auto open = [&](QObject* from, const char* path) {
        const qsizetype count = rig.changes.size();
        WebRig::eval(from, QStringLiteral("window.open('%1'); 1").arg(rig.server.url(path).toString()));
        return rig.changed(count + 1);
    };
    QVERIFY(open(main, "/a"));
    QPointer<QObject> a = rig.pool.guest(clip.id);
    QVERIFY(open(a, "/b"));
    QPointer<QObject> b = rig.pool.guest(clip.id);

    // B closes itself: A is the guest page again.
    qsizetype count = rig.changes.size();
    // When the last window closes itself, the one that opened it becomes the guest page again and
    // is reported with the flag set.
    WebRig::eval(b, "window.close(); 1");
    QVERIFY(rig.changed(count + 1));
    QCOMPARE(rig.changes.last().view, a.data());
    QVERIFY(rig.changes.last().flag);
    QTRY_VERIFY(!b);

    // Closing A of [A, B] takes B with it.
    QVERIFY(open(a, "/b"));
    b = rig.pool.guest(clip.id);
    count = rig.changes.size();
    WebRig::eval(a, "window.close(); 1");
    QVERIFY(rig.changed(count + 1));
    // With the whole chain gone, the last change carries no view and a false flag.
    QCOMPARE(rig.changes.last().view, nullptr);
    QVERIFY(!rig.changes.last().flag);
    QTRY_VERIFY(!a && !b);
    QCOMPARE(rig.pool.guest(clip.id), nullptr);

    // The operator closes the guest page; the main page closing itself changes nothing.
    QVERIFY(open(main, "/a"));
    count = rig.changes.size();
    rig.pool.closeGuest(clip.id);
    // closeGuest() reports before it returns, so nothing is awaited here.
    QCOMPARE(rig.changes.size(), count + 1);
    QCOMPARE(rig.pool.guest(clip.id), nullptr);
    // There is no guest page any more, so a second call must report nothing; the unchanged count
    // below covers this and the main page's own close.
    rig.pool.closeGuest(clip.id);
    WebRig::eval(main, "window.close(); 1");
    QTest::qWait(200);
    QCOMPARE(rig.changes.size(), count + 1);
    QCOMPARE(rig.pool.pageFor(clip.id), main);
}

void WebPagesTest::blankPopupAndRefusals() {
    WebRig rig;
    rig.server.serve("/main", plain);
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    QWebEngineView* main = rig.opener(clip);
    QVERIFY(main);

    WebRig::eval(main, "window.open(); 1");
    QVERIFY(rig.changed(1));
    // A window without an address does become the guest page, but is reported with the flag unset.
    QVERIFY(!rig.changes.last().flag);
    QVERIFY(rig.pool.guest(clip.id));

    // A mail address cannot be shown as a page. The window is refused with a message to the owner,
    // and the count of changes shows that the blank pop-up was left in place.
    WebRig::eval(main, "window.open('mailto:guest@example.test'); 1");
    QTRY_COMPARE(rig.failures.size(), 1);
    QCOMPARE(rig.failures[0].second, QStringLiteral("这个链接需要在外部应用中打开。"));
    QCOMPARE(rig.changes.size(), 1);
}

void WebPagesTest::mailLinkClickRefused() {
    UrlHandler handler;
    // With this handler, a link passed on to the desktop would land in `opened` instead of
    // starting a mail program. The last argument names the slot.
    QDesktopServices::setUrlHandler("mailto", &handler, "open");
    WebRig rig;
    // The link fills the area from (0, 0) to 400 by 200, so the click at (100, 100) is well inside
    // it.
    rig.server.serve("/main", "<html><body style='margin:0'><a id=link href='mailto:guest@example.test' "
                              "style='display:block;width:400px;height:200px'>mail</a></body></html>");
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    QWebEngineView* main = rig.loaded(clip);
    QVERIFY(main);
    // A window of its own on the screen, for real clicks: the pool keeps its views off screen.
    main->hide();
    main->setAttribute(Qt::WA_DontShowOnScreen, false);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    // The engine takes its input in a child widget set as the focus proxy. The click has to go
    // there, as one sent to the view would not reach the page.
    QTRY_VERIFY(main->focusProxy());
    const qsizetype before = rig.navigations.size();
    QTest::qWait(300);  // the first paint, so the click finds the link
    QTest::mouseClick(main->focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
    // A clicked link is reported through `refused`, unlike the script's window above, which
    // arrives as a failure.
    QTRY_COMPARE_WITH_TIMEOUT(rig.refusals.size(), 1, 10000);
    QCOMPARE(rig.refusals[0].first, clip.id);
    QCOMPARE(rig.refusals[0].second, QStringLiteral("这个链接需要在外部应用中打开。"));
    QTest::qWait(300);
    QVERIFY(handler.opened.isEmpty());
    QCOMPARE(rig.navigations.size(), before);  // no navigation: nothing to withdraw
    QVERIFY(rig.pool.ready(main));
    // The registration is global to the application and would otherwise last into later tests.
    QDesktopServices::unsetUrlHandler("mailto");
}

void WebPagesTest::soundRulePerView() {
    WebRig rig;
    rig.server.serve("/main", plain);
    rig.server.serve("/a", plain);
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    const Clip other = WebRig::clip(rig.server.url("/a"));
    QWebEngineView* main = rig.loaded(clip);
    QWebEngineView* elsewhere = rig.loaded(other);
    QVERIFY(main && elsewhere);
    // Asks the media gate; the checks beside it look at the engine's own mute as well, since both
    // have to agree for a page to be heard or silent.
    const auto silent = [](QObject* view) { return MediaGate::isSuspended(*WebRig::view(view)->page()); };
    QVERIFY(silent(main) && main->page()->isAudioMuted());  // every page starts silent

    rig.pool.resume(clip.id, true);
    QCOMPARE(rig.pool.active(), clip.id);
    QVERIFY(!silent(main) && !main->page()->isAudioMuted());
    // The second argument decides on sound: this clip becomes live but stays silent, and the first
    // clip keeps playing.
    rig.pool.resume(other.id, false);
    QVERIFY(!silent(main));  // other clips' views are not touched
    QVERIFY(silent(elsewhere));

    rig.pool.resume(clip.id, false);
    WebRig::eval(main, QStringLiteral("window.open('%1'); 1").arg(rig.server.url("/a").toString()));
    QVERIFY(rig.changed(1));
    QObject* guest = rig.pool.guest(clip.id);
    QVERIFY(silent(main) && silent(guest));
    // With a pop-up open, sound goes to the guest page alone and the main page behind it stays
    // silent.
    rig.pool.resume(clip.id, true);
    QVERIFY(silent(main));
    QVERIFY(!silent(guest) && !WebRig::view(guest)->page()->isAudioMuted());

    rig.pool.suspend(clip.id);
    QVERIFY(silent(main) && silent(guest));
    // Suspending the active clip silences its whole chain and leaves no clip active.
    QCOMPARE(rig.pool.active(), std::nullopt);
}

void WebPagesTest::localPageStaysInFolder() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("site"));
    QVERIFY(QDir(dir.path()).mkpath("other"));
    // The 4-pixel width is what naturalWidth reports for a loaded image; one that was not loaded
    // reports 0.
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QVERIFY(dot.save(dir.filePath("site/in.png")));
    // The files outside the folder really exist, so a failure to load them comes from the folder
    // rule and not from a missing file.
    QVERIFY(dot.save(dir.filePath("other/out.png")));
    QFile secret(dir.filePath("other/secret.txt"));
    QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("secret") > 0);
    secret.close();
    QFile page(dir.filePath("site/index.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    // `read` starts as pending, so a fetch that is still running cannot be mistaken for a refused
    // one. If the fetch succeeded, it would hold the file's text.
    page.write(R"(<html><body><img id=in src="in.png"><img id=out src="../other/out.png">
<script>
let read = 'pending';
fetch('../other/secret.txt').then(r => r.text()).then(t => read = t, () => read = 'refused');
</script></body></html>)");
    page.close();

    WebRig rig;
    const Clip clip = WebRig::clip(QUrl::fromLocalFile(dir.filePath("site/index.html")));
    QWebEngineView* main = rig.loaded(clip);
    QVERIFY(main);
    QTRY_COMPARE_WITH_TIMEOUT(WebRig::eval(main, "read").toString(), QStringLiteral("refused"), 10000);
    QCOMPARE(WebRig::eval(main, "document.getElementById('in').naturalWidth").toInt(), 4);
    QCOMPARE(WebRig::eval(main, "document.getElementById('out').naturalWidth").toInt(), 0);
}

void WebPagesTest::alertOpensNothing() {
    WebRig rig;
    rig.server.serve("/main", plain);
    const Clip clip = WebRig::clip(rig.server.url("/main"));
    QWebEngineView* main = rig.loaded(clip);
    QVERIFY(main);
    // Both calls normally hold the script until someone answers. Here they return by themselves,
    // and confirm() counts as declined, hence "no".
    QCOMPARE(WebRig::eval(main, "alert('hello'); confirm('sure?') ? 'yes' : 'no'").toString(), QStringLiteral("no"));
    // A message box is a QDialog, so one left open would be found among the top-level widgets.
    for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<QDialog*>(window));
}

WEB_TEST_MAIN(WebPagesTest)
#include "tst_web_pages.moc"
