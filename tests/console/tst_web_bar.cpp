#include "console/WebConsoleRig.h"
#include "web/MediaGate.h"
#include "web/WebSurface.h"
#include "web/WebTestMain.h"

#include <QTemporaryDir>

namespace {

QByteArray filled(const char* colour) {
    return QStringLiteral("<html><body style='margin:0;background:%1'></body></html>").arg(colour).toUtf8();
}

Clip stored(const Desk& desk, const QUuid& id) {
    for (const Clip& clip : desk.project().clips)
        if (clip.id == id) return clip;
    return {};
}

}  // namespace

// The web bar and the controller's web operations it calls, over the real
// pool with pages from the loopback server.
class WebBarTest final : public QObject {
    Q_OBJECT
  private slots:
    void barItems_data();
    void barItems();
    void switchMenuBuildsTarget();
    void selectWebControl();
    void setWebZoom();
    void soundOnlyWhileConfirmed();
    void sidebarPreview();
};

void WebBarTest::barItems_data() {
    QTest::addColumn<bool>("guest");
    QTest::addColumn<int>("webClips");
    QTest::addColumn<std::optional<double>>("zoom");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<QString>("zoomTitle");

    QTest::newRow("one clip, no zoom, muted") << false << 1 << std::optional<double>() << false << "缩放 100%";
    QTest::newRow("two clips, zoom 1.5, sound on") << false << 2 << std::optional(1.5) << true << "缩放 150%";
    QTest::newRow("a guest page, zoom truncated") << true << 1 << std::optional(1.259) << false << "缩放 125%";
    QTest::newRow("a guest page, two clips, sound on") << true << 2 << std::optional<double>() << true << "缩放 100%";
}

void WebBarTest::barItems() {
    QFETCH(bool, guest);
    QFETCH(int, webClips);
    QFETCH(std::optional<double>, zoom);
    QFETCH(bool, soundOn);
    QFETCH(QString, zoomTitle);

    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    const Clip clip = rig.addPage("/green", zoom);
    if (webClips > 1) rig.addPage("/blue");
    QVERIFY(rig.approve(clip));
    if (guest) QVERIFY(rig.openPopup(rig.mainPage(clip), clip, "/blue"));
    if (soundOn) {
        rig.desk->webAllowed = true;
        rig.desk->changeWebSound(true);
    }
    rig.settle();

    QVERIFY(rig.shown("webControls"));
    QCOMPARE(rig.text("webSound"), soundOn ? QStringLiteral("暂停媒体") : QStringLiteral("启用媒体"));
    QCOMPARE(rig.find<QWidget>("webSound")->toolTip(), QStringLiteral("允许或暂停当前宾客网页的音视频"));
    QCOMPARE(rig.shown("webPagePicker"), guest);
    QCOMPARE(rig.shown("closeGuestPage"), guest);
    QCOMPARE(rig.find<QWidget>("closeGuestPage")->toolTip(), QStringLiteral("关闭大屏网页"));
    QCOMPARE(rig.shown("webSwitch"), webClips > 1);
    QCOMPARE(rig.text("webBack"), QStringLiteral("后退"));
    QCOMPARE(rig.text("webReload"), QStringLiteral("刷新"));
    QCOMPARE(rig.text("webZoom"), zoomTitle);
    QStringList presets;
    for (QAction* item : rig.find<QMenu>("webZoomItems")->actions()) presets << item->text();
    QCOMPARE(presets, QStringList({"75%", "100%", "125%", "150%", "200%"}));
    if (guest) {
        // A window opened by the live page: the console operates it.
        QVERIFY(rig.find<QAbstractButton>("webPagePicker.yes")->isChecked());
        QVERIFY(!rig.find<QAbstractButton>("webPagePicker.no")->isChecked());
    }

    // Left to right as the operator reads it.
    QList<QWidget*> order;
    for (const char* name :
         {"webSound", "webPagePicker", "closeGuestPage", "webSwitch", "webBack", "webReload", "webZoom"})
        order << rig.find<QWidget>(name);
    for (qsizetype i = 1; i < order.size(); ++i)
        QVERIFY2(order[i - 1]->x() < order[i]->x() || !order[i - 1]->isVisibleTo(rig.console.get()) ||
                     !order[i]->isVisibleTo(rig.console.get()),
                 qPrintable(order[i]->objectName()));
}

void WebBarTest::switchMenuBuildsTarget() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    const Clip first = rig.addPage("/green");
    const Clip second = rig.addPage("/blue");
    QVERIFY(rig.approve(first));
    rig.desk->activeCue = Cue{.name = QStringLiteral("开场")};
    rig.settle();

    QList<QAction*> items = rig.find<QMenu>("webSwitchItems")->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[1]->text(), second.title());

    // The bar's own clip: nothing.
    items[0]->trigger();
    QVERIFY(!rig.desk->staged.get());

    // Another: a new target of the live project, on standby in safe mode.
    items[1]->trigger();
    QVERIFY(rig.desk->staged.get());
    const Target staged = *rig.desk->staged.get();
    QCOMPARE(staged.clip.id, second.id);
    QCOMPARE(staged.project, rig.projectID());
    QVERIFY(!staged.cue);
    QVERIFY(!staged.album);
    QVERIFY(!staged.page);
    items[1]->trigger();
    QVERIFY(rig.desk->staged->value().id != staged.id);
}

void WebBarTest::selectWebControl() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    rig.openGuestScreen();
    const Clip clip = rig.addPage("/green");
    QVERIFY(rig.approve(clip));
    Desk& desk = *rig.desk;

    // No guest page: nothing.
    const int grants = rig.remote->revocations;
    desk.selectWebControl(true);
    QVERIFY(!desk.operatingGuest);
    QCOMPARE(rig.remote->revocations, grants);

    QVERIFY(rig.openPopup(rig.mainPage(clip), clip, "/blue"));
    QObject* guest = rig.pool->guest(clip.id);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->ready(guest), 15000);
    desk.webAllowed = true;
    desk.startMonitor();
    QVERIFY(desk.operatingGuest);
    QCOMPARE(rig.feed->mirrored, guest);
    QCOMPARE(rig.feed->width, 1920);

    // The same mode: nothing, and the phone's grant stays valid.
    const int before = rig.remote->revocations;
    const int stops = rig.feed->stops;
    desk.selectWebControl(true);
    QCOMPARE(rig.remote->revocations, before);
    QCOMPARE(rig.feed->stops, stops);

    // A switch, from the bar's picker: the grant revoked, the mirror restarted for the sidebar.
    rig.settle();
    QTest::mouseClick(rig.find<QAbstractButton>("webPagePicker.no"), Qt::LeftButton);
    QVERIFY(!desk.operatingGuest);
    QCOMPARE(rig.remote->revocations, before + 1);
    QVERIFY(rig.feed->stops > stops);
    QCOMPARE(rig.feed->mirrored, guest);
    QCOMPARE(rig.feed->width, 640);
    QCOMPARE(WebPagePool::view(desk.controlWeb(clip)), rig.mainPage(clip));
    rig.settle();
    QVERIFY(rig.find<QAbstractButton>("webPagePicker.no")->isChecked());
}

void WebBarTest::setWebZoom() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    Clip clip = rig.addPage("/green");
    QVERIFY(rig.approve(clip));
    // A cue's end mode rides on the live clip; the zoom must not store it into the clip.
    rig.desk->activeCue = Cue{.clipID = clip.id, .name = QStringLiteral("游戏"), .end = EndMode::black};
    QVERIFY(rig.openPopup(rig.mainPage(clip), clip, "/blue"));
    rig.settle();

    rig.action("webZoomItems", "zoom.150")->trigger();
    const Clip saved = stored(*rig.desk, clip.id);
    QCOMPARE(saved.webZoom, std::optional(1.5));
    QCOMPARE(saved.end, clip.end);
    QCOMPARE(rig.mainPage(clip)->zoomFactor(), 1.5);
    QCOMPARE(WebPagePool::view(rig.pool->guest(clip.id))->zoomFactor(), 1.5);
    rig.settle();
    QCOMPARE(rig.text("webZoom"), QStringLiteral("缩放 150%"));

    // Stored for good: the library the store holds has it too.
    QVERIFY(rig.defaults.value(QStringLiteral("orvane.projects.v2")).toByteArray().contains("\"webZoom\":1.5"));

    // Nothing live: nothing changes.
    rig.desk->clearPlayback();
    rig.desk->liveID = std::nullopt;
    rig.desk->setWebZoom(2.0);
    QCOMPARE(stored(*rig.desk, clip.id).webZoom, std::optional(1.5));
}

void WebBarTest::soundOnlyWhileConfirmed() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    Desk& desk = *rig.desk;

    // A video live: web sound changes nothing, not even the flag, even with a page's approval
    // left standing.
    QTemporaryDir dir;
    const Clip video =
        addToSelectedProject(desk, Clip{.url = QUrl::fromLocalFile(dir.filePath("v.mp4")), .section = Shelf::video});
    desk.liveProjectID = rig.projectID();
    desk.liveID = video.id;
    desk.webAllowed = true;
    desk.changeWebSound(true);
    QVERIFY(desk.webMuted);
    desk.webAllowed = false;
    desk.liveID = std::nullopt;

    const Clip clip = rig.addPage("/green");
    QVERIFY(rig.approve(clip));
    rig.settle();
    QTest::mouseClick(rig.find<QAbstractButton>("webSound"), Qt::LeftButton);
    QVERIFY(!desk.webMuted);
    QVERIFY(!MediaGate::isSuspended(*rig.mainPage(clip)->page()));

    // Withdrawn (the page navigated by itself): sound off, and it stays off.
    desk.hideWeb(QStringLiteral("页面跳转，已暂停展示，请重新确认。"));
    QVERIFY(desk.webMuted);
    QVERIFY(MediaGate::isSuspended(*rig.mainPage(clip)->page()));
    rig.settle();
    QVERIFY(!rig.find<QWidget>("webSound")->isEnabled());
    desk.changeWebSound(true);
    QVERIFY(desk.webMuted);
    QVERIFY(MediaGate::isSuspended(*rig.mainPage(clip)->page()));

    // Confirmed again from the monitor's heading: sound may come back.
    rig.settle();
    QVERIFY(rig.shown("confirmGuestPage"));
    QTest::mouseClick(rig.find<QAbstractButton>("confirmGuestPage"), Qt::LeftButton);
    QVERIFY(desk.webAllowed);
    rig.settle();
    QVERIFY(rig.find<QWidget>("webSound")->isEnabled());
    desk.changeWebSound(true);
    QVERIFY(!desk.webMuted);

    // Sound off always works, confirmed or not.
    desk.webAllowed = false;
    desk.changeWebSound(false);
    QVERIFY(desk.webMuted);
    QVERIFY(MediaGate::isSuspended(*rig.mainPage(clip)->page()));
}

void WebBarTest::sidebarPreview() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    const Clip clip = rig.addPage("/green");
    QVERIFY(rig.approve(clip));
    rig.settle();
    QVERIFY(!rig.shown("guestPreview"));

    // A window the page opened, the console back on the page: the guests' window, not to be clicked.
    QVERIFY(rig.openPopup(rig.mainPage(clip), clip, "/blue"));
    rig.desk->selectWebControl(false);
    rig.settle();
    QVERIFY(rig.shown("guestPreviewCaption"));
    QVERIFY(rig.shown("guestPreview"));
    QVERIFY(rig.shown("guestPreviewPage"));
    QVERIFY(!rig.shown("guestPreviewMirror"));
    auto* page = rig.find<WebSurface>("guestPreviewPage");
    QCOMPARE(page->page(), WebPagePool::view(rig.pool->guest(clip.id)));
    QCOMPARE(page->viewport(), QSizeF(1440, 810));
    QVERIFY(rig.find<QWidget>("guestPreview")->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(rig.find<QWidget>("guestPreview")->height() <= 105);
    QCOMPARE(rig.find<QWidget>("guestPreview")->size(), QSize(146, 82));

    // With a guest screen, its mirror; the page is left to the guest window.
    rig.openGuestScreen();
    rig.settle();
    QVERIFY(rig.shown("guestPreviewMirror"));
    QVERIFY(!rig.shown("guestPreviewPage"));
    QVERIFY(!page->page());

    // The console takes the window: the preview goes.
    rig.desk->selectWebControl(true);
    rig.settle();
    QVERIFY(!rig.shown("guestPreview"));
}

WEB_TEST_MAIN(WebBarTest)
#include "tst_web_bar.moc"
