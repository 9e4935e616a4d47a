#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/GstMediaPipeline.h"
#include "controller/SelectedProject.h"
#include "guest/Picture.h"
#include "guest/ProjectionWindow.h"
#include "guest/Screenshot.h"
#include "guest/WebDeskRig.h"
#include "platform/Preferences.h"
#include "platform/X11Displays.h"
#include "web/EnginePicture.h"
#include "web/PageServer.h"
#include "web/SnapshotMirror.h"
#include "web/WebPagePool.h"
#include "web/WebTestMain.h"

#include <qpa/qwindowsysteminterface.h>
#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <csignal>

namespace {

QByteArray filled(const char* colour) {
    return QStringLiteral("<html><body style='margin:0;background:%1'></body></html>").arg(colour).toUtf8();
}

const QColor green(0, 192, 0), blue(0, 0, 255), gold(200, 160, 0);

// Left half `left`, right half `right`, on white, at whatever size the page
// is laid out; it keeps the engine from laying it out at a new size for half
// a second (a pop-up shares it with its opener), so the engine shows its old
// layout meanwhile.
QByteArray slowHalves(const char* left, const char* right) {
    return QStringLiteral(
               "<html><body style='margin:0;background:#fff'>"
               "<div style='position:fixed;left:0;top:0;width:50vw;height:100vh;background:%1'></div>"
               "<div style='position:fixed;right:0;top:0;width:50vw;height:100vh;background:%2'></div>"
               "<script>addEventListener('resize', () => { const end = performance.now() + 500;"
               " while (performance.now() < end); });</script></body></html>")
        .arg(left, right)
        .toUtf8();
}

const QRect guestArea(1280, 0, 1920, 1080);

QColor centre(const QImage& shot) {
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
}

// The GUEST screen at other sizes while this lives, told by the window
// system's own event, as a display mode change is (Qt 6.4 does not follow a
// RandR monitor of the test server that changes its size); at its own size after.
struct GuestScreenSize {
    QPointer<QScreen> screen;
    QRect own;

    GuestScreenSize() {
        for (QScreen* candidate : QGuiApplication::screens())
            if (candidate->name() == QLatin1String("GUEST")) screen = candidate;
        if (screen) own = screen->geometry();
    }
    ~GuestScreenSize() { set(own.size()); }
    void set(QSize size) {
        const QRect changed(own.topLeft(), size);
        if (screen) QWindowSystemInterface::handleScreenGeometryChange(screen, changed, changed);
    }
};

// Keeps `size` at the window's size as of its last repaint: what an update
// request paints is on the X server by the next turn of the event loop.
class PaintedSize final : public QObject {
  public:
    PaintedSize(QWidget* window, QSize& size) : window_(window), size_(size) { window->installEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) size_ = window_->size();
        return false;
    }

  private:
    QWidget* window_;
    QSize& size_;
};

// Points spread over `area` of a shot of a halves page laid out `width`
// wide; the first one that is not near its half's colour, else none.
std::optional<QPoint> strayPoint(const QImage& shot, const QRect& area, int width, QColor left, QColor right) {
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            const QPoint point(area.x() + (2 * column + 1) * area.width() / 16,
                               area.y() + (2 * row + 1) * area.height() / 12);
            if (std::abs(point.x() - width / 2) < 8) continue;
            if (!near(shot.pixelColor(point), point.x() < width / 2 ? left : right, 12)) return point;
        }
    return std::nullopt;
}

}  // namespace

// The controller over the real web pool on the session's screens: the guest
// window on GUEST read back from the X server, the console's monitor on OPERATOR.
class GuestWebTest final : public QObject {
    Q_OBJECT

    struct Rig {
        QWebEngineProfile profile;
        SystemClock clock;
        MemoryPreferences defaults;
        QTemporaryDir dir;
        PageServer server;
        std::unique_ptr<Desk> desk;
        WebPagePool* pool = nullptr;
        std::unique_ptr<Picture> monitor;  // the console's copy, which holds the operated page

        Rig() {
            profile.settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
            desk = makeWebDesk(profile, clock, defaults, pool);
            monitor = showConsoleMonitor(*desk);
        }
        ~Rig() {
            monitor.reset();
            desk.reset();
        }

        bool project() {
            for (const ProjectorDisplay& display : desk->projectorTargets.get())
                if (display.identity == QLatin1String("GUEST")) desk->startProjection(display);
            return QTest::qWaitFor([&] { return !desk->preparingScreen && desk->output; }, 10000);
        }
        Clip addPage(const QString& path, Placement layout = {}) {
            return addToSelectedProject(*desk, Clip{.url = server.url(path), .layout = layout, .section = Shelf::web});
        }
        Clip addPhoto(QColor colour) {
            QImage image(1920, 1080, QImage::Format_RGB32);
            image.fill(colour);
            const QString path = dir.filePath("home.png");
            image.save(path);
            return addToSelectedProject(*desk, Clip{.url = QUrl::fromLocalFile(path), .section = Shelf::image});
        }
        // The operator confirmed the page in the web check: the approved take.
        bool approve(const Clip& clip) {
            desk->play(clip, desk->project().id, PlayOptions{.approved = true});
            const bool approved =
                QTest::qWaitFor([&] { return desk->liveID.get() == clip.id && desk->webAllowed; }, 30000);
            if (!approved) qWarning() << "not approved; message" << desk->message.get().value_or(QString());
            return approved;
        }
        QWebEngineView* mainPage(const Clip& clip) const { return WebPagePool::view(desk->webPages.pageFor(clip.id)); }
        void script(QObject* page, const QString& source) const {
            WebPagePool::view(page)->page()->runJavaScript(source);
        }
        static QVariant eval(QObject* page, const QString& source) {
            auto result = std::make_shared<std::optional<QVariant>>();
            WebPagePool::view(page)->page()->runJavaScript(source,
                                                           [result](const QVariant& value) { *result = value; });
            (void)QTest::qWaitFor([&] { return result->has_value(); }, 10000);
            return result->value_or(QVariant());
        }
        bool guestShows(QColor colour) const {
            const bool shown = QTest::qWaitFor([&] { return near(centre(screenshot(guestArea)), colour, 12); }, 10000);
            if (!shown)
                qWarning() << "guest centre" << centre(screenshot(guestArea)) << "wanted" << colour << "mirror"
                           << desk->webFeed.frame().size() << "message" << desk->message.get().value_or(QString());
            return shown;
        }
    };

  private slots:
    void pictureFollowsApprovalAndPlacement();
    void popupGuestPageMirroredOrLive();
    void withdrawals_data();
    void withdrawals();
    void guestScreenChangeKeepsThePicture_data();
    void guestScreenChangeKeepsThePicture();
    void noScrollBarsOnTheGuestScreen_data();
    void noScrollBarsOnTheGuestScreen();
};

void GuestWebTest::noScrollBarsOnTheGuestScreen_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("content");  // the size of the page's one block
    QTest::newRow("a screen-sized page at 150 %") << 1.5 << "width:1920px;height:1080px";
    QTest::newRow("a page taller than the screen") << 1.0 << "height:3000px";
}

// A page larger than the screen scrolls, but the guests never see the
// engine's scroll bars along the right or bottom edge.
void GuestWebTest::noScrollBarsOnTheGuestScreen() {
    QFETCH(double, zoom);
    QFETCH(QString, content);
    Rig rig;
    rig.server.serve("/large", QStringLiteral("<html><body style='margin:0;background:#00c000'>"
                                              "<div style='%1'></div></body></html>")
                                   .arg(content)
                                   .toUtf8());
    QVERIFY(rig.project());
    const Clip clip =
        addToSelectedProject(*rig.desk, Clip{.url = rig.server.url("/large"), .section = Shelf::web, .webZoom = zoom});
    QVERIFY(rig.approve(clip));
    QVERIFY(rig.guestShows(green));
    QVERIFY(Rig::eval(rig.mainPage(clip), "document.documentElement.scrollHeight > innerHeight").toBool());
    // Waits for the edges of the guest screen to show the page's own green.
    const auto edgesGreen = [] {
        const QImage shot = screenshot(guestArea);
        for (const int along : {100, 540, 1000})
            if (!near(shot.pixelColor(1920 - 7, along), green, 12)) return false;
        for (const int along : {100, 960, 1800})
            if (!near(shot.pixelColor(along, 1080 - 7), green, 12)) return false;
        return true;
    };
    const bool clean = QTest::qWaitFor(edgesGreen, 10000);
    const QImage shot = screenshot(guestArea);
    QVERIFY2(clean, qPrintable(QStringLiteral("right edge %1, bottom edge %2")
                                   .arg(shot.pixelColor(1920 - 7, 540).name(), shot.pixelColor(960, 1080 - 7).name())));
}

void GuestWebTest::pictureFollowsApprovalAndPlacement() {
    Rig rig;
    rig.server.serve("/green", filled("#00c000"));
    QVERIFY(rig.project());
    const Clip clip = rig.addPage("/green");
    // Loaded at the guest screen's size before any surface shows it: the show resizes nothing.
    QCOMPARE(WebPagePool::view(rig.desk->webPages.page(clip))->size(), QSize(1920, 1080));

    // Live but not approved: black on the guest screen, the page in the console.
    rig.desk->play(clip, rig.desk->project().id, PlayOptions{.approved = true});
    QTRY_COMPARE_WITH_TIMEOUT(rig.desk->liveID.get(), clip.id, 15000);
    rig.desk->webAllowed = false;
    rig.desk->startMonitor();
    QTest::qWait(300);
    QVERIFY(rig.guestShows(Qt::black));
    QCOMPARE(WebPagePool::view(rig.desk->controlWeb(clip))->window(), rig.mainPage(clip)->window());

    // Approved: the mirror of the console's page, at the guest screen's size.
    QVERIFY(rig.approve(clip));
    QVERIFY(rig.guestShows(green));
    QCOMPARE(rig.desk->webViewport(), QSizeF(1920, 1080));
    QTRY_COMPARE(rig.mainPage(clip)->size(), QSize(1920, 1080));

    // Black after the playback is cleared.
    rig.desk->clearPlayback();
    QVERIFY(rig.guestShows(Qt::black));

    // Half the size, centred: black around it.
    Clip half = rig.addPage("/green", Placement{.x = 0, .y = 0, .width = 50, .height = 50});
    QVERIFY(rig.approve(half));
    QVERIFY(rig.guestShows(green));
    // Once the page has painted at the guest screen's size, all of it.
    const auto placedHalf = [] {
        const QImage shot = screenshot(guestArea);
        return near(shot.pixelColor(960 - 440, 540 - 240), green, 12) &&
               near(shot.pixelColor(960 + 440, 540 + 240), green, 12) &&
               near(shot.pixelColor(960 - 490, 540), Qt::black, 12) &&
               near(shot.pixelColor(960, 540 + 280), Qt::black, 12);
    };
    QVERIFY(QTest::qWaitFor(placedHalf, 10000));
}

void GuestWebTest::popupGuestPageMirroredOrLive() {
    Rig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    QVERIFY(rig.project());
    const Clip clip = rig.addPage("/green");
    QVERIFY(rig.approve(clip));
    QVERIFY(rig.guestShows(green));

    // The page opens a window: withdrawn until the operator confirms again.
    rig.script(rig.mainPage(clip), QStringLiteral("window.open('%1')").arg(rig.server.url("/blue").toString()));
    QTRY_VERIFY_WITH_TIMEOUT(rig.desk->guestPage->data(), 15000);
    QCOMPARE(rig.desk->message.get(), QStringLiteral("网页窗口已变更，请确认宾客页。"));
    QVERIFY(!rig.desk->webAllowed);
    QVERIFY(rig.desk->operatingGuest);
    QVERIFY(rig.guestShows(Qt::black));

    // Confirmed, once the window has loaded, while the console operates it: the guests see its mirror.
    QTRY_VERIFY_WITH_TIMEOUT(rig.desk->webPages.ready(rig.desk->guestPage->data()), 15000);
    rig.desk->webAllowed = true;
    rig.desk->startMonitor();
    QVERIFY(rig.guestShows(blue));

    // The console back on the clip's own page: the window itself, live, on the guest screen.
    rig.desk->operatingGuest = false;
    rig.desk->startMonitor();
    const auto shownOn = [&](QObject* page) -> QWidget* {
        const QGraphicsProxyWidget* proxy = WebPagePool::view(page)->graphicsProxyWidget();
        return proxy ? proxy->scene()->views().value(0)->window() : nullptr;
    };
    QTRY_COMPARE(shownOn(rig.desk->guestPage->data()), dynamic_cast<QWidget*>(rig.desk->output.get()));
    QVERIFY(rig.guestShows(blue));
    QCOMPARE(WebPagePool::view(rig.desk->controlWeb(clip)), rig.mainPage(clip));
}

void GuestWebTest::withdrawals_data() {
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("home");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("navigation") << "navigation" << false << "页面跳转，已暂停展示，请重新确认。";
    QTest::newRow("navigation, home") << "navigation" << true << "网页已撤下，大屏已回主画面。";
    QTest::newRow("pop-up, home") << "popup" << true << "网页已撤下，大屏已回主画面。";
    QTest::newRow("pop-up fails") << "failure" << false
                                  << "新窗口加载失败：无法连接到服务器（net::ERR_CONNECTION_REFUSED）";
    QTest::newRow("renderer killed") << "killed" << false << "网页进程已退出，请刷新。";
    QTest::newRow("renderer killed, home") << "killed" << true << "网页已撤下，大屏已回主画面。";
}

void GuestWebTest::withdrawals() {
    QFETCH(QString, event);
    QFETCH(bool, home);
    QFETCH(QString, sentence);
    Rig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    QVERIFY(rig.project());
    if (home) rig.desk->setHome(rig.addPhoto(gold));
    const Clip clip = rig.addPage("/green");
    QVERIFY(rig.approve(clip));
    QVERIFY(rig.guestShows(green));
    QWebEngineView* main = rig.mainPage(clip);

    if (event == QLatin1String("navigation")) {
        rig.script(main, QStringLiteral("location.href = '%1'").arg(rig.server.url("/blue").toString()));
    } else if (event == QLatin1String("popup")) {
        rig.script(main, QStringLiteral("window.open('%1')").arg(rig.server.url("/blue").toString()));
    } else if (event == QLatin1String("failure")) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 closed = probe.serverPort();
        probe.close();
        // The window opens blank (no withdrawal yet), then its load fails.
        rig.script(main,
                   QStringLiteral("const w = window.open(); w.location.href = 'http://127.0.0.1:%1/';").arg(closed));
    } else {
        QCOMPARE(::kill(pid_t(main->page()->renderProcessPid()), SIGKILL), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(rig.desk->message.get(), std::optional<QString>(sentence), 15000);
    QVERIFY(rig.guestShows(home ? gold : QColor(Qt::black)));
    QVERIFY(!rig.desk->webAllowed);
}

void GuestWebTest::guestScreenChangeKeepsThePicture_data() {
    QTest::addColumn<bool>("popup");
    QTest::newRow("the console's page, mirrored") << false;
    QTest::newRow("a pop-up, live on the guest window") << true;
}

// The guest screen changes its size while a page is up: the page is laid out
// anew at the new size, and until the engine has drawn it there the guests
// see its last picture, scaled; never white, never black.
void GuestWebTest::guestScreenChangeKeepsThePicture() {
    QFETCH(bool, popup);
    Rig rig;
    rig.server.serve("/green", slowHalves("#00c000", "#0000ff"));
    rig.server.serve("/gold", slowHalves("#c8a000", "#00c000"));
    QVERIFY(rig.project());
    const Clip clip = rig.addPage("/green");
    QVERIFY(rig.approve(clip));
    QColor left = green, right = blue;
    const auto shown = [&](QSize size) {
        return QTest::qWaitFor(
            [&] { return !strayPoint(screenshot(guestArea), QRect(QPoint(0, 0), size), size.width(), left, right); },
            10000);
    };
    QVERIFY(shown(QSize(1920, 1080)));
    if (popup) {
        rig.script(rig.mainPage(clip), QStringLiteral("window.open('%1')").arg(rig.server.url("/gold").toString()));
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->guestPage->data(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->webPages.ready(rig.desk->guestPage->data()), 15000);
        rig.desk->webAllowed = true;
        rig.desk->operatingGuest = false;
        rig.desk->startMonitor();
        left = gold;
        right = green;
        QVERIFY(shown(QSize(1920, 1080)));
    }
    QWebEngineView* page = WebPagePool::view(popup ? rig.desk->guestPage->data() : rig.desk->controlWeb(clip));
    QCOMPARE(page->size(), QSize(1920, 1080));
    auto* window = dynamic_cast<QWidget*>(rig.desk->output.get());
    QVERIFY(window);
    const std::optional<QString> messageBefore = rig.desk->message.get();

    // The grabs below read what the X server shows, as the import does.
    QTest::qWait(200);
    const QImage imported = screenshot(guestArea);
    QCOMPARE(grabbedScreen(guestArea).pixelColor(100, 100), imported.pixelColor(100, 100));

    // The part of the guest window painted since it took its size: the rest
    // shows whatever the X server had there until the window's first paint.
    QSize painted = window->size();
    PaintedSize watcher(window, painted);

    GuestScreenSize screen;
    QVERIFY(screen.screen);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        const auto settled = [&] {
            const EnginePicture* picture = EnginePicture::of(page);
            return rig.desk->webViewport() == QSizeF(size) && window->size() == size && page->size() == size &&
                   painted == size && picture && picture->painted();
        };
        screen.set(size);
        int shots = 0, shotsSettled = 0;
        QElapsedTimer watch;
        watch.start();
        while (shotsSettled < 5) {
            QTest::qWait(5);
            const bool done = settled();
            const QImage shot = grabbedScreen(guestArea);
            ++shots;
            const QRect pageArea(QPoint(0, 0), painted.boundedTo(window->size()));
            if (const std::optional<QPoint> stray = strayPoint(shot, pageArea, painted.width(), left, right))
                QFAIL(qPrintable(QStringLiteral("at %1x%2, shot %3: %4 at (%5, %6); page %7x%8")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(shots)
                                     .arg(shot.pixelColor(*stray).name())
                                     .arg(stray->x())
                                     .arg(stray->y())
                                     .arg(page->width())
                                     .arg(page->height())));
            if (done) ++shotsSettled;
            QVERIFY2(done || watch.elapsed() < 30000, "the page never settled at the new size");
        }
        qInfo() << size << shots - shotsSettled << "shots while changing," << watch.elapsed() << "ms";

        // Laid out anew at the new size, not only scaled, and filling it.
        QCOMPARE(window->geometry(), QRect(QPoint(1280, 0), size));
        QTRY_COMPARE(Rig::eval(page, "window.innerWidth").toInt(), size.width());
        QVERIFY(shown(size));
    }
    QVERIFY(rig.desk->webAllowed);  // nothing withdrawn, nothing told
    QCOMPARE(rig.desk->message.get(), messageBefore);
}

WEB_TEST_MAIN(GuestWebTest)
#include "tst_guest_web.moc"
