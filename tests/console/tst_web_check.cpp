#include "console/WebCheck.h"
#include "console/WebConsoleRig.h"
#include "kit/SymbolText.h"
#include "web/MediaGate.h"
#include "web/WebSurface.h"
#include "web/WebTestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>

namespace {

QByteArray filled(const char* colour) {
    return QStringLiteral("<html><body style='margin:0;background:%1'></body></html>").arg(colour).toUtf8();
}

}  // namespace

// The web check over the real pool: the cut of a web clip opens it, the
// operator follows the page's pop-ups in it and confirms the front view.
class WebCheckTest final : public QObject {
    Q_OBJECT

    // The sheet the console opened for the inspected clip; none when closed.
    static WebCheck* sheet(WebConsoleRig& rig) {
        rig.settle();
        for (WebCheck* open : rig.console->findChildren<WebCheck*>())
            if (open->isVisible()) return open;
        return nullptr;
    }
    template <typename W = QWidget>
    static W* part(WebCheck* check, const QString& name) {
        return check ? check->findChild<W*>(name) : nullptr;
    }
    static bool visible(WebCheck* check, const QString& name) {
        QWidget* widget = part(check, name);
        return widget && widget->isVisibleTo(check);
    }
    // Cuts the clip: the take sends it to the check.
    static WebCheck* inspect(WebConsoleRig& rig, const Clip& clip) {
        rig.desk->take(Target{.project = rig.projectID(), .clip = clip});
        return sheet(rig);
    }
    // The confirm button once the clock has ticked past a page's load.
    static QPushButton* confirmAfterTick(WebConsoleRig& rig, WebCheck* check) {
        rig.clock.advance(WebCheck::confirmSeconds);
        return part<QPushButton>(check, "webCheckConfirm");
    }

  private slots:
    void cutOpensCheck();
    void popupsSwitchTheSheet();
    void confirmWaitsForTheTick();
    void failedPageReloads();
    void unreachableAddressTellsWhy();
    void frontChangedBeforeClick();
    void confirmTakesThePage();
    void cancelLeavesPageSilent();
    void refusedConfirmTellsWhy();
    void olderSheetLeavesNewerPreview();
};

void WebCheckTest::cutOpensCheck() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    const Clip clip = rig.addPage("/green");
    WebCheck* check = inspect(rig, clip);
    QVERIFY(check);
    QCOMPARE(check->size(), QSize(810, 540));
    QCOMPARE(part<SymbolText>(check, "webCheckTitle")->text(), QStringLiteral("仅本机 · 确认宾客画面"));
    QCOMPARE(part<SymbolText>(check, "webCheckTitle")->symbol(), QStringLiteral("eye"));
    QCOMPARE(part<QLabel>(check, "webCheckNote")->text(),
             QStringLiteral("先完成登录或进入大屏，核对当前页面。网页媒体默认暂停。"));
    QVERIFY(!visible(check, "webCheckPicker"));
    QVERIFY(!visible(check, "webCheckCloseChild"));
    QVERIFY(visible(check, "webCheckReload"));
    QCOMPARE(part<QPushButton>(check, "webCheckConfirm")->text(), QStringLiteral("只投本页"));
    QCOMPARE(rig.pool->previewID, std::optional(clip.id));
    // Nothing on the guest screen yet.
    QVERIFY(!rig.desk->liveID.get());
    // The page at the guest viewport, on the sheet.
    auto* surface = part<WebSurface>(check, "webCheckSurface");
    QCOMPARE(surface->page(), rig.mainPage(clip));
    QCOMPARE(surface->viewport(), QSizeF(1440, 810));
}

void WebCheckTest::popupsSwitchTheSheet() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    rig.server.serve("/gold", filled("#c8a000"));
    const Clip clip = rig.addPage("/green");
    WebCheck* check = inspect(rig, clip);
    QVERIFY(check);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->ready(rig.mainPage(clip)), 15000);

    // A window the page opens: the sheet shows it at once, "大屏子页" selected.
    QVERIFY(rig.openPopup(rig.mainPage(clip), clip, "/blue"));
    QObject* first = rig.pool->guest(clip.id);
    QVERIFY(visible(check, "webCheckPicker"));
    QVERIFY(part<QAbstractButton>(check, "webCheckPicker.no")->isChecked());
    QVERIFY(visible(check, "webCheckCloseChild"));
    QCOMPARE(part<WebSurface>(check, "webCheckSurface")->page(), WebPagePool::view(first));
    QPushButton* confirm = confirmAfterTick(rig, check);
    QCOMPARE(confirm->text(), QStringLiteral("只投大屏子页"));
    QVERIFY(confirm->isEnabled());

    // "原网页": the clip's own page, which cannot be confirmed while a window exists.
    QTest::mouseClick(part<QAbstractButton>(check, "webCheckPicker.yes"), Qt::LeftButton);
    QCOMPARE(part<WebSurface>(check, "webCheckSurface")->page(), rig.mainPage(clip));
    QVERIFY(!confirm->isEnabled());
    QVERIFY(rig.pool->previewOriginal);

    // A second window from the first: shown at once, the choice back on the window.
    QVERIFY(rig.openPopup(first, clip, "/gold"));
    QObject* second = rig.pool->guest(clip.id);
    QVERIFY(second != first);
    QCOMPARE(part<WebSurface>(check, "webCheckSurface")->page(), WebPagePool::view(second));
    QVERIFY(part<QAbstractButton>(check, "webCheckPicker.no")->isChecked());
    QVERIFY(!rig.pool->previewOriginal);

    // "关子页" closes the last window: back to the first, then to the page, the picker gone.
    QTest::mouseClick(part<QAbstractButton>(check, "webCheckCloseChild"), Qt::LeftButton);
    QCOMPARE(rig.pool->guest(clip.id), first);
    QCOMPARE(part<WebSurface>(check, "webCheckSurface")->page(), WebPagePool::view(first));
    QTest::mouseClick(part<QAbstractButton>(check, "webCheckCloseChild"), Qt::LeftButton);
    QVERIFY(!rig.pool->guest(clip.id));
    QCOMPARE(part<WebSurface>(check, "webCheckSurface")->page(), rig.mainPage(clip));
    QVERIFY(!visible(check, "webCheckPicker"));
    QVERIFY(!visible(check, "webCheckCloseChild"));
    QCOMPARE(confirm->text(), QStringLiteral("只投本页"));
}

void WebCheckTest::confirmWaitsForTheTick() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/hang", PageServer::Reply{.hangs = true});
    const Clip clip = rig.addPage("/green");
    WebCheck* check = inspect(rig, clip);
    QVERIFY(check);
    auto* confirm = part<QPushButton>(check, "webCheckConfirm");
    QVERIFY(!confirm->isEnabled());

    // Loaded, but the button is looked at only on the clock's tick.
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->ready(rig.mainPage(clip)), 15000);
    QVERIFY(!confirm->isEnabled());
    rig.clock.advance(WebCheck::confirmSeconds - 0.01);
    QVERIFY(!confirm->isEnabled());
    rig.clock.advance(0.01);
    QVERIFY(confirm->isEnabled());

    // "重载" loads the shown page again.
    QTest::mouseClick(part<QAbstractButton>(check, "webCheckReload"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(rig.server.hits("/green"), 2, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->ready(rig.mainPage(clip)), 15000);

    // A page still loading: disabled from the next tick on.
    rig.script(rig.mainPage(clip), QStringLiteral("location.href = '%1'").arg(rig.server.url("/hang").toString()));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.pool->ready(rig.mainPage(clip)), 15000);
    rig.clock.advance(WebCheck::confirmSeconds);
    QVERIFY(!confirm->isEnabled());
}

void WebCheckTest::failedPageReloads() {
    WebConsoleRig rig;
    rig.server.serve("/flaky", PageServer::Reply{.body = filled("#00c000"), .dropFirst = 1});
    const Clip clip = rig.addPage("/flaky");
    WebCheck* check = inspect(rig, clip);
    QVERIFY(check);
    // The first answer never comes: the load fails and cannot be confirmed.
    QTRY_VERIFY_WITH_TIMEOUT(rig.server.hits("/flaky") >= 1 && !rig.mainPage(clip)->page()->isLoading(), 15000);
    QPushButton* confirm = confirmAfterTick(rig, check);
    QVERIFY(!rig.pool->ready(rig.mainPage(clip)));
    QVERIFY(!confirm->isEnabled());
    QVERIFY(visible(check, "webCheckFailure"));

    // "重载" tries again; the page takes the reason's place.
    QTest::mouseClick(part<QAbstractButton>(check, "webCheckReload"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->ready(rig.mainPage(clip)), 15000);
    rig.clock.advance(WebCheck::confirmSeconds);
    QVERIFY(confirm->isEnabled());
    QVERIFY(!visible(check, "webCheckFailure"));
}

// Nobody listens at the address: the sheet shows the pool's sentence where
// the page would be, not a white box, and the page cannot be confirmed.
void WebCheckTest::unreachableAddressTellsWhy() {
    WebConsoleRig rig;
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    const Clip clip = addToSelectedProject(
        *rig.desk, Clip{.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), .section = Shelf::web});
    WebCheck* check = inspect(rig, clip);
    QVERIFY(check);
    QVERIFY(!visible(check, "webCheckFailure"));
    // Waits for the engine to report the refused connection, then for the sheet's next look.
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->failure(rig.pool->pageFor(clip.id)).has_value(), 15000);
    QPushButton* confirm = confirmAfterTick(rig, check);
    QVERIFY(visible(check, "webCheckFailure"));
    QCOMPARE(part<QLabel>(check, "webCheckFailure")->text(),
             QStringLiteral("无法连接到服务器（net::ERR_CONNECTION_REFUSED）"));
    QVERIFY(!confirm->isEnabled());
}

void WebCheckTest::frontChangedBeforeClick() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    const Clip clip = rig.addPage("/green");
    WebCheck* check = inspect(rig, clip);
    QVERIFY(check);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->ready(rig.mainPage(clip)), 15000);
    QPushButton* confirm = confirmAfterTick(rig, check);
    QVERIFY(confirm->isEnabled());

    // A window opens, and the click comes before the sheet hears of it.
    const std::function<void(QObject*)> tell = rig.pool->previewChanged;
    QObject* held = nullptr;
    rig.pool->previewChanged = [&](QObject* view) { held = view; };
    QVERIFY(rig.openPopup(rig.mainPage(clip), clip, "/blue"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    QCOMPARE(sheet(rig), check);
    QVERIFY(rig.desk->inspection.get());
    QVERIFY(!rig.desk->liveID.get());
    QVERIFY(!rig.desk->taking);

    // Once told, the sheet shows the window.
    rig.pool->previewChanged = tell;
    tell(held);
    QCOMPARE(part<WebSurface>(check, "webCheckSurface")->page(), WebPagePool::view(held));
}

void WebCheckTest::confirmTakesThePage() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    rig.openGuestScreen();
    const Clip clip = rig.addPage("/green");
    WebCheck* check = inspect(rig, clip);
    QVERIFY(check);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->ready(rig.mainPage(clip)), 15000);
    QVERIFY(rig.openPopup(rig.mainPage(clip), clip, "/blue"));
    QObject* window = rig.pool->guest(clip.id);
    QTest::mouseClick(confirmAfterTick(rig, check), Qt::LeftButton);

    // Closed, the inspection cleared, the take approved with the window as the guest page.
    QVERIFY(!sheet(rig));
    QVERIFY(!rig.desk->inspection.get());
    QTRY_COMPARE_WITH_TIMEOUT(rig.desk->liveID.get(), std::optional(clip.id), 15000);
    QVERIFY(rig.desk->webAllowed);
    QCOMPARE(rig.desk->guestPage->data(), window);
    QVERIFY(rig.desk->operatingGuest);
    QCOMPARE(rig.feed->mirrored, window);
    // Silent until the operator turns the sound on; the preview given back.
    QVERIFY(rig.desk->webMuted);
    QVERIFY(MediaGate::isSuspended(*WebPagePool::view(window)->page()));
    QVERIFY(!rig.pool->previewID);
    rig.settle();
    QCOMPARE(rig.find<SymbolText>("monitorMode")->text(), QStringLiteral("已指定宾客页"));
}

void WebCheckTest::cancelLeavesPageSilent() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    const Clip clip = rig.addPage("/green");
    WebCheck* check = inspect(rig, clip);
    QVERIFY(check);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->ready(rig.mainPage(clip)), 15000);
    QTest::mouseClick(part<QAbstractButton>(check, "webCheckCancel"), Qt::LeftButton);

    QVERIFY(!sheet(rig));
    QVERIFY(!rig.desk->inspection.get());
    QVERIFY(!rig.desk->liveID.get());
    QVERIFY(!rig.desk->taking);
    // Still loaded for a later cut, and silent.
    QVERIFY(rig.mainPage(clip));
    QVERIFY(rig.pool->ready(rig.mainPage(clip)));
    QVERIFY(MediaGate::isSuspended(*rig.mainPage(clip)->page()));
    QVERIFY(!rig.pool->previewID);
}

void WebCheckTest::refusedConfirmTellsWhy() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    const Clip clip = rig.addPage("/green");
    WebCheck* check = inspect(rig, clip);
    QVERIFY(check);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pool->ready(rig.mainPage(clip)), 15000);
    // A draw starts rolling while the operator checks the page.
    rig.desk->raffleShow = RaffleShow{.project = rig.projectID(), .phase = RaffleShow::Phase::rolling};
    QTest::mouseClick(confirmAfterTick(rig, check), Qt::LeftButton);

    QVERIFY(!sheet(rig));
    QCOMPARE(rig.desk->message.get(), QStringLiteral("正在开奖，请先停止并揭晓。仍可使用黑屏。"));
    rig.settle();
    QVERIFY(rig.shown("messageBanner"));
    QVERIFY(!rig.desk->liveID.get());
    QVERIFY(rig.pool->ready(rig.mainPage(clip)));
    QVERIFY(MediaGate::isSuspended(*rig.mainPage(clip)->page()));
}

void WebCheckTest::olderSheetLeavesNewerPreview() {
    WebConsoleRig rig;
    rig.server.serve("/green", filled("#00c000"));
    rig.server.serve("/blue", filled("#0000ff"));
    const Clip older = rig.addPage("/green");
    const Clip newer = rig.addPage("/blue");
    auto* first = new WebCheck(*rig.desk, Target{.project = rig.projectID(), .clip = older}, rig.console.get());
    auto* second = new WebCheck(*rig.desk, Target{.project = rig.projectID(), .clip = newer}, rig.console.get());
    QCOMPARE(rig.pool->previewID, std::optional(newer.id));
    delete first;
    QCOMPARE(rig.pool->previewID, std::optional(newer.id));
    QVERIFY(rig.pool->previewChanged);
    delete second;
    QVERIFY(!rig.pool->previewID);
    QVERIFY(!rig.pool->previewChanged);
}

WEB_TEST_MAIN(WebCheckTest)
#include "tst_web_check.moc"
