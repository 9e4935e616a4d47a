#include "guest/Screenshot.h"
#include "remote_panel/PictureDesk.h"
#include "web/WebSurface.h"
#include "web/WebTestMain.h"

#include <QAbstractButton>

namespace {

const QRect guestArea(1280, 0, 1920, 1080);  // where the session's GUEST monitor lies
const QColor green(0, 192, 0), gold(200, 160, 0), blue(0, 0, 255), red(255, 0, 0);

QByteArray filled(const char* colour) {
    return QStringLiteral("<html><body style='margin:0;background:%1'></body></html>").arg(colour).toUtf8();
}

}  // namespace

// The operator's web check opened on the web clip that is live on GUEST, in the two-monitor
// session with the console window, the guest window, the real page pool and mirror and the
// controller's phone remote paired through the real relay. A web view sits in one window at a
// time: the check must not take the page from the guests, and must give it back when it closes.
class WebCheckLiveScreenTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<PictureDesk> rig;
    std::unique_ptr<PicturePhone> phone;
    Desk* desk = nullptr;
    int served = 0;

    bool guestShows(QColor colour) {
        const QPoint inside = guestArea.topLeft() + QPoint(guestArea.width() / 10, guestArea.height() / 10);
        const auto sample = [&] { return screenshot(QRect(inside, QSize(1, 1))).pixelColor(0, 0); };
        const bool shown = QTest::qWaitFor([&] { return near(sample(), colour, 16); }, 15000);
        if (!shown) qWarning() << "guest shows" << sample() << "wanted" << colour;
        return shown;
    }
    void paint(QObject* page, const char* colour) {
        WebPagePool::view(page)->page()->runJavaScript(
            QStringLiteral("document.body.style.background = '%1'").arg(colour));
    }
    QString fresh(const char* colour) {
        const QString path = QStringLiteral("/page-%1").arg(++served);
        rig->server.serve(path, filled(colour));
        return path;
    }

  private slots:
    void initTestCase() {
        rig = std::make_unique<PictureDesk>();
        QVERIFY2(rig->relay.port() != 0, qPrintable(rig->relay.log()));
        QVERIFY(QTest::qWaitForWindowExposed(rig->window.get()));
        QVERIFY(rig->project());
        desk = rig->desk.get();
        QVERIFY(rig->pair());
        phone = std::make_unique<PicturePhone>(rig->relay.socketUrl(), *rig->remote);
        QVERIFY(phone->join());
        QVERIFY(rig->remote->webSession());
    }
    void cleanupTestCase() {
        phone.reset();
        rig.reset();
    }

    void checkOfTheLivePage_data();
    void checkOfTheLivePage();
    void popupOpenedInTheCheck();
};

void WebCheckLiveScreenTest::checkOfTheLivePage_data() {
    QTest::addColumn<bool>("popup");
    QTest::addColumn<bool>("operatingGuest");
    QTest::addColumn<QString>("close");
    QTest::newRow("the page, mirrored; cancelled") << false << false << "webCheckCancel";
    QTest::newRow("the page, mirrored; confirmed") << false << false << "webCheckConfirm";
    QTest::newRow("its pop-up, operated and mirrored; cancelled") << true << true << "webCheckCancel";
    QTest::newRow("its pop-up, live on GUEST; cancelled") << true << false << "webCheckCancel";
    QTest::newRow("its pop-up, live on GUEST; confirmed") << true << false << "webCheckConfirm";
}

void WebCheckLiveScreenTest::checkOfTheLivePage() {
    QFETCH(bool, popup);
    QFETCH(bool, operatingGuest);
    QFETCH(QString, close);
    PhoneRemote& remote = *rig->remote;
    const Clip clip =
        addToSelectedProject(*desk, Clip{.url = rig->server.url(fresh("#00c000")), .section = Shelf::web});
    desk->play(clip, desk->project().id, PlayOptions{.approved = true});
    QVERIFY(QTest::qWaitFor([&] { return desk->liveID.get() == clip.id && desk->webAllowed && !desk->taking; }, 20000));
    QVERIFY(guestShows(green));
    if (popup) {
        // The page opens the window meant for the guests; the operator confirms it again.
        WebPagePool::view(desk->webPages.pageFor(clip.id))
            ->page()
            ->runJavaScript(QStringLiteral("window.open('%1')").arg(rig->server.url(fresh("#c8a000")).toString()));
        QVERIFY(QTest::qWaitFor([&] { return desk->guestPage.get() && desk->webPages.ready(desk->guestPage->data()); },
                                15000));
        desk->webAllowed = true;
        desk->startMonitor();
        desk->selectWebControl(operatingGuest);
        QCOMPARE(desk->operatingGuest.get(), operatingGuest);
        QVERIFY(guestShows(gold));
    }
    QObject* seen = popup ? desk->guestPage->data() : desk->webPages.pageFor(clip.id);
    // What the phone works on: the page the console operates; nothing while the guests see the
    // pop-up live.
    QObject* phonePage = popup && !operatingGuest ? nullptr : seen;
    QVERIFY(QTest::qWaitFor([&] { return remote.web() == phonePage; }, 10000));

    // The check opens on the live clip: the guests keep the page and follow it.
    desk->inspection = Target{.project = desk->project().id, .clip = clip};
    QVERIFY(QTest::qWaitFor([&] { return rig->window->findChild<QWidget*>("webCheck"); }, 5000));
    QVERIFY(guestShows(popup ? gold : green));
    // The operator works in the real page.
    QCOMPARE(rig->window->findChild<WebSurface*>("webCheckSurface")->page(), WebPagePool::view(seen));
    paint(seen, "#0000ff");
    QVERIFY(guestShows(blue));
    QVERIFY(desk->webAllowed);

    // Closed, or confirmed again: the console and the phone have the page again, and the guests
    // still follow it.
    auto* button = rig->window->findChild<QAbstractButton*>(close);
    QVERIFY(QTest::qWaitFor([&] { return button->isEnabled(); }, 10000));
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !rig->window->findChild<QWidget*>("webCheck"); }, 5000));
    QVERIFY(!desk->inspection.get());
    paint(seen, "#ff0000");
    QVERIFY(guestShows(red));
    QVERIFY(desk->webAllowed);
    QCOMPARE(desk->operatingGuest.get(), operatingGuest);
    QVERIFY2(QTest::qWaitFor([&] { return remote.web() == phonePage; }, 10000), qPrintable(remote.webLabel()));
    if (phonePage) QVERIFY(remote.webLabel().startsWith(QStringLiteral("在播 · ")));
    desk->clearPlayback();
}

// The live page opens its window while the check shows it: withdrawn from the guests as any new
// window is; the check shows the window and keeps it while the console's pictures follow the
// change behind it, and confirming there puts the window on GUEST and gives it to the console.
void WebCheckLiveScreenTest::popupOpenedInTheCheck() {
    PhoneRemote& remote = *rig->remote;
    const Clip clip =
        addToSelectedProject(*desk, Clip{.url = rig->server.url(fresh("#00c000")), .section = Shelf::web});
    desk->play(clip, desk->project().id, PlayOptions{.approved = true});
    QVERIFY(QTest::qWaitFor([&] { return desk->liveID.get() == clip.id && desk->webAllowed && !desk->taking; }, 20000));
    QVERIFY(guestShows(green));
    desk->inspection = Target{.project = desk->project().id, .clip = clip};
    QVERIFY(QTest::qWaitFor([&] { return rig->window->findChild<QWidget*>("webCheck"); }, 5000));
    auto* surface = rig->window->findChild<WebSurface*>("webCheckSurface");

    WebPagePool::view(desk->webPages.pageFor(clip.id))
        ->page()
        ->runJavaScript(QStringLiteral("window.open('%1')").arg(rig->server.url(fresh("#c8a000")).toString()));
    QVERIFY(
        QTest::qWaitFor([&] { return desk->guestPage.get() && desk->webPages.ready(desk->guestPage->data()); }, 15000));
    QObject* popup = desk->guestPage->data();
    QCOMPARE(desk->message.get(), QStringLiteral("网页窗口已变更，请确认宾客页。"));
    QVERIFY(guestShows(Qt::black));
    QTest::qWait(300);  // the console's pictures have followed the change
    QCOMPARE(surface->page(), WebPagePool::view(popup));

    auto* confirm = rig->window->findChild<QAbstractButton*>("webCheckConfirm");
    QVERIFY(QTest::qWaitFor([&] { return confirm->isEnabled(); }, 10000));
    QCOMPARE(confirm->text(), QStringLiteral("只投大屏子页"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !rig->window->findChild<QWidget*>("webCheck") && desk->webAllowed; }, 5000));
    QVERIFY(guestShows(gold));
    paint(popup, "#ff0000");
    QVERIFY(guestShows(red));
    QVERIFY2(QTest::qWaitFor([&] { return remote.web() == popup; }, 10000), qPrintable(remote.webLabel()));
    desk->clearPlayback();
}

WEB_TEST_MAIN(WebCheckLiveScreenTest)
#include "tst_web_check_live_screen.moc"
