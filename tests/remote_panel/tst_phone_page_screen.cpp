#include "console/ConsoleWindow.h"
#include "guest/GuestRig.h"
#include "guest/Screenshot.h"
#include "library/LibraryState.h"
#include "relay/HeadlessBrowser.h"
#include "relay/RelayPeer.h"
#include "relay/RelayProcess.h"
#include "remote/PhoneRemote.h"

#include <QAbstractButton>
#include <QDir>
#include <QtTest>

// The phone page in Chromium at a phone's size with touch input, paired from the console through the
// real relay, driving the real controller and the guest window on GUEST. The slots run in order on
// one pairing, as a person would use it. Every state is written as a screenshot into
// "phone-page-shots" beside the test.
class PhonePageScreenTest : public QObject {
    Q_OBJECT

    static constexpr int albumPhotos = 61;

    static QColor guestCentre() {
        const QImage shot = screenshot(guestArea);
        return shot.isNull() ? QColor() : shot.pixelColor(shot.rect().center());
    }
    static bool guestShows(QColor colour) {
        return QTest::qWaitFor([&] { return near(guestCentre(), colour, 12); }, 8000);
    }
    // Album photo `n` (0-based): three marked ones, the rest grey.
    static QColor albumColour(int n) {
        if (n == 44) return Qt::green;
        if (n == 45) return Qt::blue;
        if (n == 46) return Qt::yellow;
        return QColor(90 + n, 90 + n, 90 + n);
    }

    QString text(const QString& id) {
        return browser->evaluate(QStringLiteral("document.getElementById('%1').textContent").arg(id)).toString();
    }
    bool pageShows(const QString& id, const QString& expected, int timeoutMs = 8000) {
        const bool shown = QTest::qWaitFor([&] { return text(id) == expected; }, timeoutMs);
        if (!shown) qWarning() << id << "reads" << text(id) << "not" << expected;
        return shown;
    }
    bool visible(const QString& selector) {
        return browser
            ->evaluate(QStringLiteral("(() => { const e = document.querySelector(%1);"
                                      " return !!e && e.getClientRects().length > 0; })()")
                           .arg(HeadlessBrowser::quoted(selector)))
            .toBool();
    }
    void shoot(const QString& name) {
        QFile file(shots.filePath(name + QStringLiteral(".png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(browser->screenshot()) > 0);
    }
    // The page's widest element against the viewport: nothing may stick out sideways.
    bool fitsItsWidth() {
        return browser
            ->evaluate(QStringLiteral("document.documentElement.scrollWidth <= window.innerWidth &&"
                                      " [...document.querySelectorAll('body *')].every((e) => {"
                                      " const r = e.getBoundingClientRect(); return !r.width ||"
                                      " (r.left >= -0.5 && r.right <= window.innerWidth + 0.5) ||"
                                      " e.closest('.tabs'); })"))
            .toBool();
    }
    bool openPairing(const QString& link) {
        return browser->load(QUrl(link), QStringLiteral("!!window.orvaneChannel"));
    }
    // The header's remote button and its popover's end, as the operator clicks them.
    QAbstractButton* consoleButton(const char* name) {
        return window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    bool pair() {
        remote->start();
        if (!QTest::qWaitFor([&] { return !remote->qr().isNull(); }, 8000)) return false;
        return openPairing(remote->pairingURL()) && QTest::qWaitFor([&] { return remote->live; }, 8000);
    }

  private slots:
    void initTestCase() {
        QVERIFY(shots.mkpath(QStringLiteral(".")));
        relay = std::make_unique<RelayProcess>();
        QVERIFY2(relay->port() != 0, qPrintable(relay->log()));
        rig = std::make_unique<GuestRig>([&](GuestRig& r) {
            LibraryState stored = LibraryState::load(r.defaults);
            Project& project = stored.projects.front();
            project.name = QStringLiteral("林晓与陈默的婚礼");
            project.albumSeconds = 3600;  // the album moves only when told to
            red = Clip{.url = r.photo("red.png", Qt::red, QSize(320, 180)), .section = Shelf::image};
            project.clips << red;
            for (int n = 0; n < albumPhotos; ++n) {
                const QString name = QStringLiteral("婚纱照%1.png").arg(n + 1, 2, 10, QLatin1Char('0'));
                album << Clip{.url = r.photo(name, albumColour(n), QSize(320, 180)), .section = Shelf::album};
            }
            project.clips << album;
            QVERIFY(!stored.save(r.defaults));
        });
        remote = std::make_unique<PhoneRemote>(*rig->desk, rig->clock, rig->defaults,
                                               QStringLiteral("http://%1").arg(relay->origin()));
        window = std::make_unique<ConsoleWindow>(*rig->desk, remote.get());
        window->move(0, 0);
        window->resize(1160, 790);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(rig->project());
        browser = std::make_unique<HeadlessBrowser>();
        QVERIFY2(browser->started(), qPrintable(browser->startError()));
        browser->emulatePhone(390, 844);
        qInfo("screenshots in %s", qPrintable(shots.absolutePath()));
    }
    void cleanupTestCase() {
        browser.reset();
        window.reset();
        remote.reset();
        rig.reset();
    }

    void pairingShowsTheProjectWaiting() {
        QVERIFY(pair());
        QVERIFY(pageShows("project", QStringLiteral("林晓与陈默的婚礼")));
        QVERIFY(pageShows("title", QStringLiteral("等待点播")));
        QVERIFY(pageShows("status", QStringLiteral("已连接")));
        QVERIFY(QTest::qWaitFor([&] { return consoleButton("remoteButton")->text() == QStringLiteral("手机已连"); },
                                8000));
        QVERIFY(visible("#black") && visible("#show"));
        QVERIFY(fitsItsWidth());
        shoot("01-paired");
    }

    void blackAndShowReachTheGuestScreen() {
        QVERIFY(rig->cut(red));
        QVERIFY(guestShows(Qt::red));
        QVERIFY(pageShows("kind", QStringLiteral("其他图片")));
        QVERIFY(browser->tap("#black"));
        QVERIFY(guestShows(Qt::black));
        QVERIFY(pageShows("feedback", QStringLiteral("已送达")));
        QVERIFY(visible("#blackMark"));
        shoot("02-black");
        QTest::qWait(600);  // past the double-tap guard of the page
        QVERIFY(browser->tap("#show"));
        QVERIFY(guestShows(Qt::red));
        QVERIFY(pageShows("feedback", QStringLiteral("已送达")));
        QVERIFY(QTest::qWaitFor([&] { return !visible("#blackMark"); }, 5000));
        shoot("03-shown");
    }

    void albumPageRowAndTake() {
        QVERIFY(browser->tap("#categories button[data-category='album']"));
        QVERIFY(pageShows("listCount", QStringLiteral("1–30 / 61")));
        QVERIFY(browser->tap("#listOn"));
        QVERIFY(pageShows("listCount", QStringLiteral("31–60 / 61")));
        shoot("04-album-31-60");
        const QString row = QStringLiteral("#rows li:nth-child(15) button");  // the 45th photo
        QCOMPARE(browser->evaluate(QStringLiteral("document.querySelector(%1).querySelector('.name').textContent")
                                       .arg(HeadlessBrowser::quoted(row)))
                     .toString(),
                 QStringLiteral("婚纱照45"));
        QTest::qWait(600);
        QVERIFY(browser->tap(row));
        QVERIFY(QTest::qWaitFor(
            [&] { return rig->desk->staged.get() && rig->desk->staged.get()->clip.id == album[44].id; }, 8000));
        QVERIFY(pageShows("stageName", QStringLiteral("婚纱照45")));
        QVERIFY(pageShows("feedback", QStringLiteral("已送达")));
        shoot("05-standby");
        QTest::qWait(300);  // the standby's photo is prepared
        QVERIFY(browser->tap("#take"));
        QVERIFY(QTest::qWaitFor([&] { return rig->desk->liveID.get() == album[44].id && !rig->desk->taking; }, 10000));
        QVERIFY(guestShows(Qt::green));
        QVERIFY(pageShows("title", QStringLiteral("婚纱照45")));
        QVERIFY(pageShows("end", QStringLiteral("相册循环")));
        shoot("06-album-live");
    }

    // Two taps on "下一张" as fast as a finger can: the album moves on by one photo.
    void doubleTapExecutesOnce() {
        QVERIFY(QTest::qWaitFor([&] { return visible("#forward"); }, 5000));
        QTest::qWait(600);
        QVERIFY(browser->tap("#forward", 2));
        QVERIFY(guestShows(Qt::blue));
        QVERIFY(pageShows("feedback", QStringLiteral("已送达")));
        QTest::qWait(1500);  // a second command would have landed by now
        QCOMPARE(rig->desk->liveID.get(), album[45].id);
        QVERIFY(near(guestCentre(), Qt::blue, 12));
        QVERIFY(pageShows("title", QStringLiteral("婚纱照46")));
        shoot("07-after-double-tap");
    }

    // "切出" pressed after the desk cleared that standby: the page shows the desk's sentence.
    void refusedCommandShowsItsSentence() {
        QTest::qWait(600);
        QVERIFY(browser->tap("#rows li:nth-child(17) button"));  // the 47th photo
        QVERIFY(pageShows("stageName", QStringLiteral("婚纱照47")));
        QVERIFY(pageShows("feedback", QStringLiteral("已送达")));
        QTest::qWait(300);
        // The standby goes on the desk; the page still shows it until its next state.
        rig->desk->staged = std::nullopt;
        QVERIFY(browser->evaluate(QStringLiteral("document.getElementById('take').click(); true")).toBool());
        // On the stamp the page showed the standby with, or on a newer one if a state overtook the tap.
        const QStringList sentences{QStringLiteral("电脑状态已变化，请核对后再操作"),
                                    QStringLiteral("待播已变化，请重新选取")};
        QVERIFY(QTest::qWaitFor([&] { return sentences.contains(text("feedback")); }, 5000));
        QCOMPARE(browser->evaluate(QStringLiteral("document.getElementById('feedback').dataset.outcome")).toString(),
                 QStringLiteral("refused"));
        QVERIFY(QTest::qWaitFor([&] { return !visible("#stage"); }, 5000));
        QVERIFY(near(guestCentre(), Qt::blue, 12));
        shoot("08-refused");
    }

    void reloadRejoins() {
        const QString before = remote->link;
        QVERIFY(browser->evaluate(QStringLiteral("location.reload(); true")).toBool());
        QVERIFY(QTest::qWaitFor([&] { return !remote->link.isEmpty() && remote->link != before && remote->live; },
                                10000));
        QVERIFY(pageShows("title", QStringLiteral("婚纱照46")));
        QVERIFY(pageShows("status", QStringLiteral("已连接")));
        shoot("09-reloaded");
    }

    void endingOnTheDeskEndsThePage() {
        consoleButton("remoteButton")->click();
        QAbstractButton* end = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                end = consoleButton("remoteEnd");
                return end && end->isVisible();
            },
            5000));
        end->click();
        QVERIFY(pageShows("status", QStringLiteral("本次遥控已结束，请重新扫码")));
        QVERIFY(visible("#ended"));
        QVERIFY(!visible("#black"));
        QCOMPARE(browser->evaluate(QStringLiteral("sessionStorage.getItem('orvane.pairing')")),
                 QJsonValue(QJsonValue::Null));
        shoot("10-ended");
        if (QWidget* popover = window->findChild<QWidget*>(QStringLiteral("remotePopover"))) popover->hide();
    }

    void aNewTabWithoutTheLinkAsksForTheQr() {
        QVERIFY(browser->newTab());
        browser->emulatePhone(390, 844);
        QVERIFY(openPairing(QStringLiteral("http://%1/orvane-remote/").arg(relay->origin())));
        QVERIFY(pageShows("status", QStringLiteral("请用手机扫描电脑上的配对二维码。")));
        QCOMPARE(browser->evaluate(QStringLiteral("orvaneChannel.socket === null")), QJsonValue(true));
        shoot("11-no-link");
    }

    // The relay restarted on its port has no room: desk and page both end the pairing.
    void relayRestartEndsBoth() {
        QVERIFY(pair());
        QVERIFY(pageShows("status", QStringLiteral("已连接")));
        const quint16 port = relay->port();
        relay->stop();
        relay = std::make_unique<RelayProcess>(QStringList{QStringLiteral("--port"), QString::number(port)});
        QCOMPARE(relay->port(), port);
        QVERIFY(pageShows("status", QStringLiteral("配对已失效，请在电脑上重新生成二维码后扫码"), 20000));
        QVERIFY(QTest::qWaitFor([&] { return !remote->active; }, 20000));
        shoot("12-relay-restarted");
    }

    // The same page at the narrowest phone and in landscape, with a state that fills every card.
    void layoutAtTheEdges() {
        QVERIFY(pair());
        QVERIFY(pageShows("status", QStringLiteral("已连接")));
        QTest::qWait(600);
        QVERIFY(browser->tap("#categories button[data-category='album']"));
        QVERIFY(pageShows("listCount", QStringLiteral("1–30 / 61")));
        browser->emulatePhone(360, 740);
        QVERIFY(QTest::qWaitFor([&] { return fitsItsWidth(); }, 3000));
        shoot("13-at-360");
        browser->emulatePhone(844, 390);
        QVERIFY(QTest::qWaitFor([&] { return fitsItsWidth(); }, 3000));
        QVERIFY(visible("#black"));
        shoot("14-landscape");
        browser->emulatePhone(390, 844);
    }

    // A desk that vanished (the application killed) leaves its phone waiting only until the relay's
    // grace for its return is over: then the relay closes the room and the page says it ended.
    void aDeskGonePastTheGraceEndsThePage() {
        RelayProcess quick({QStringLiteral("--grace-seconds"), QStringLiteral("1")});
        QVERIFY(quick.port() != 0);
        Pairing pairing;
        auto desk = joined(quick.socketUrl(), pairing.hostHello(true));
        QCOMPARE(desk->opName(0), QStringLiteral("ready"));
        QVERIFY(openPairing(QStringLiteral("http://%1/orvane-remote/#%2.%3.%4")
                                .arg(quick.origin(), pairing.room, pairing.ticket, Pairing::newId())));
        QCOMPARE(desk->opName(1), QStringLiteral("linked"));
        desk->abort();
        QVERIFY(pageShows("status", QStringLiteral("电脑暂时离线，等待电脑重新连接…")));
        QVERIFY(pageShows("status", QStringLiteral("本次遥控已结束，请重新扫码")));
        QVERIFY(visible("#ended"));
        shoot("15-desk-gone");
    }

  private:
    QDir shots{QDir::current().filePath(QStringLiteral("phone-page-shots"))};
    std::unique_ptr<RelayProcess> relay;
    std::unique_ptr<GuestRig> rig;
    std::unique_ptr<PhoneRemote> remote;
    std::unique_ptr<ConsoleWindow> window;
    std::unique_ptr<HeadlessBrowser> browser;
    Clip red;
    QList<Clip> album;
};

QTEST_MAIN(PhonePageScreenTest)
#include "tst_phone_page_screen.moc"
