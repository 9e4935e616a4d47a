#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/QtMediaPipeline.h"
#include "controller/SelectedProject.h"
#include "guest/Picture.h"
#include "guest/WebDeskRig.h"
#include "guest/ProjectionWindow.h"
#include "guest/Screenshot.h"
#include "platform/Preferences.h"
#include "platform/X11Displays.h"
#include "web/PageServer.h"
#include "web/SnapshotMirror.h"
#include "web/WebPagePool.h"
#include "web/WebTestMain.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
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

const QRect guestArea(1280, 0, 1920, 1080);

QColor centre(const QImage& shot) {
    return shot.pixelColor(shot.width() / 2, shot.height() / 2);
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
};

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
               near(shot.pixelColor(960 - 490, 540), Qt::black, 12) && near(shot.pixelColor(960, 540 + 280), Qt::black, 12);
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
    QTest::newRow("navigation, home") << "navigation" << true << "页面跳转，已暂停展示，请重新确认。";
    QTest::newRow("pop-up, home") << "popup" << true << "网页窗口已变更，请确认宾客页。";
    QTest::newRow("pop-up fails") << "failure" << false
                                  << "新窗口加载失败：无法连接到服务器（net::ERR_CONNECTION_REFUSED）";
    QTest::newRow("renderer killed") << "killed" << false << "网页进程已退出，请刷新。";
    QTest::newRow("renderer killed, home") << "killed" << true << "网页进程已退出，请刷新。";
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
        rig.script(main, QStringLiteral("const w = window.open(); w.location.href = 'http://127.0.0.1:%1/';").arg(closed));
    } else {
        QCOMPARE(::kill(pid_t(main->page()->renderProcessPid()), SIGKILL), 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(rig.desk->message.get(), std::optional<QString>(sentence), 15000);
    QVERIFY(rig.guestShows(home ? gold : QColor(Qt::black)));
    QVERIFY(!rig.desk->webAllowed);
}

WEB_TEST_MAIN(GuestWebTest)
#include "tst_guest_web.moc"
