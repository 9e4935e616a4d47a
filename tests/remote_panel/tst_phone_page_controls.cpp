/*
 * Drives the phone page in a browser and checks each step at both ends: what the page says, and
 * what the desk model or the pixels of the guest screen show. A tap goes from the page through the
 * relay to PhoneRemote and the desk, and the desk's answer comes back the same way. The page's
 * time stands still unless a test advances it, while the desk, the relay and the polling waits run
 * in real time. State carries over from slot to slot: the draw leaves the winners whose pickup is
 * registered next, and the deck put live later is the one the slide controls turn.
 */
#include "guest/GuestRig.h"
#include "guest/Screenshot.h"
#include "library/LibraryState.h"
#include "relay/HeadlessBrowser.h"
#include "relay/RelayProcess.h"
#include "remote/PhoneRemote.h"
#include "remote_panel/PhonePage.h"
#include "slides/PptxBuilder.h"
#include "slides/SlideFixture.h"

#include <QDir>
#include <QtTest>

namespace {

using Phase = RaffleShow::Phase;

// Fractions of the slide, as guestAt() takes them. The box spans 0.3 to 0.7 both ways, so its
// centre is (0.5, 0.5); jumpBox ends at x = 0.15, clear of it, and cannot colour that sample.
const QRectF box(0.3, 0.3, 0.4, 0.4);
const QRectF jumpBox(0.05, 0.75, 0.1, 0.1);
const QColor deckRed(220, 30, 30), deckGreen(30, 160, 60), deckBlue(30, 30, 220);

// Scales a fraction to a pixel: on a 1920 x 1080 guest area (0.5, 0.5) reads pixel (960, 540).
// Both coordinates must stay below 1, since 1.0 would land one past the last pixel. Without a
// screenshot the colour is invalid.
QColor guestAt(QPointF slide) {
    const QImage guest = screenshot(guestArea);
    return guest.isNull() ? QColor()
                          : guest.pixelColor(int(slide.x() * guest.width()), int(slide.y() * guest.height()));
}
// Takes a new screenshot at every poll, so a picture still on its way to the screen gets up to ten
// seconds to arrive.
bool guestShows(QPointF slide, QColor colour) {
    return QTest::qWaitFor([&] { return near(guestAt(slide), colour, 12); }, 10000);
}

// Compared word for word with the page's text, so a change of wording there has to be made here
// too.
const QString unconfirmed = QStringLiteral("未确认，请看大屏后再试");
const QString delivered = QStringLiteral("已送达");
const QString connected = QStringLiteral("已连接");

}  // namespace

// The phone page's controls beyond the basics, in Chromium at a phone's size against the real relay
// and the real controller with its guest window on GUEST: the page's own waits (a command left
// unanswered, a desk gone silent) on a clock the test advances, the raffle and slide controls, and
// a second phone turned away. The slots run in order on one pairing. Screenshots of the states go
// into "phone-page-controls-shots" beside the test.
class PhonePageControlsTest : public QObject {
    Q_OBJECT

    bool pair() {
        // Waits for the QR code before using the pairing URL, then for both ends: the desk must
        // count the remote as live and the page must say it is connected.
        remote->start();
        if (!QTest::qWaitFor([&] { return !remote->qr().isNull(); }, 8000)) return false;
        return openPairing(remote->pairingURL()) && QTest::qWaitFor([&] { return remote->live; }, 8000) &&
               page->shows("status", connected);
    }
    bool openPairing(const QString& link) {
        return browser->load(QUrl(link), QStringLiteral("!!window.orvaneChannel"));
    }
    // A failed QVERIFY leaves just this helper: the failure is recorded, but the calling slot goes
    // on.
    void shoot(const QString& name) { QVERIFY(page->shoot(shots.filePath(name + QStringLiteral(".png")))); }
    QString outcome() {
        return browser->evaluate(QStringLiteral("document.getElementById('feedback').dataset.outcome")).toString();
    }
    // Taps a button once the page has no command in flight and the guard against a double tap has passed.
    bool tapWhenFree(const QString& selector) {
        // The page's clock does not run by itself, so the double-tap guard would never lapse
        // without this advance. Its 600 ms also count towards the page's other waits, such as the
        // three seconds it gives a command.
        return page->pastDoubleTap() &&
               QTest::qWaitFor(
                   [&] { return browser->evaluate(QStringLiteral("orvaneCommands.waiting")) == QJsonValue(false); },
                   5000) &&
               browser->tap(selector);
    }
    // Call after a tap. Leaving "waiting" is not yet success, as an unconfirmed command leaves it
    // too; the feedback text tells the two apart.
    bool answered() {
        return QTest::qWaitFor([&] { return outcome() != QLatin1String("waiting"); }, 5000) &&
               page->shows("feedback", delivered);
    }
    // Null while no raffle is on show. Callers ask again at each poll and do not keep the pointer
    // across a change of the show.
    const RaffleShow* raffleShow() const {
        const auto& show = rig->desk->raffleShow.get();
        return show ? &*show : nullptr;
    }

  private slots:
    void initTestCase() {
        fixture.isolate();
        QVERIFY(shots.mkpath(QStringLiteral(".")));
        PptxBuilder builder;
        // Page 1 carries the red box and a grey shape that links to page 3; "rIdJump" has to be
        // the same in the link and in the relationship, or the link has no target. Pages 2 and 3
        // are told apart by their box colour.
        builder
            .slide({builder.shape(2, box, deckRed),
                    builder.shape(3, jumpBox, Qt::gray, PptxBuilder::slideLink("rIdJump"))},
                   {}, PptxBuilder::slideRelationship("rIdJump", 3))
            .boxSlide(deckGreen, box)
            .boxSlide(deckBlue, box);
        const QString deckFile = fixture.deck(builder);
        QVERIFY(!deckFile.isEmpty());
        relay = std::make_unique<RelayProcess>();
        QVERIFY2(relay->port() != 0, qPrintable(relay->log()));
        rig = std::make_unique<GuestRig>(
            [&](GuestRig& r) {
                LibraryState stored = LibraryState::load(r.defaults);
                Project& project = stored.projects.front();
                project.name = QStringLiteral("林晓与陈默的婚礼");
                // The clips are kept as members as well as stored in the project, because later
                // slots name them to the desk and compare their ids.
                red = Clip{.url = r.photo("red.png", Qt::red, QSize(320, 180)), .section = Shelf::image};
                deck = Clip{.url = QUrl::fromLocalFile(deckFile), .section = Shelf::slides};
                project.clips << red << deck;
                Raffle raffle;
                QStringList tickets;
                // Pads each number to three digits, from "001" to "030".
                for (int n = 1; n <= 30; ++n) tickets << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
                raffle.addTickets(tickets);
                // Three winners a round: the page's "本轮 3 人" and the three rows checked in the
                // pickup slot depend on this number.
                raffle.batches[raffle.tier] = 3;
                project.raffle = raffle;
                // Inside a lambda a failed QVERIFY returns from the lambda alone, so the rest of
                // the setup would still run.
                QVERIFY(!stored.save(r.defaults));
            },
            QStringLiteral("soffice"));
        // Built after the relay, whose origin goes into its address, and after the rig, whose
        // desk, clock and preferences it works on.
        remote = std::make_unique<PhoneRemote>(*rig->desk, rig->clock, rig->defaults,
                                               QStringLiteral("http://%1").arg(relay->origin()));
        QVERIFY(rig->project());
        QVERIFY(rig->cut(red));
        browser = std::make_unique<HeadlessBrowser>();
        QVERIFY2(browser->started(), qPrintable(browser->startError()));
        browser->emulatePhone(390, 844);
        page = std::make_unique<PhonePage>(*browser);
        // Must come before pair(): the clock goes under documents loaded from now on, and a page
        // already open would keep its own.
        page->useManualClock();
        QVERIFY(pair());
        qInfo("screenshots in %s", qPrintable(shots.absolutePath()));
    }
    // Takes things down in reverse order of building: the page object refers to the browser, and
    // the remote was built on the rig's desk. The relay stays up until the test object itself
    // goes.
    void cleanupTestCase() {
        page.reset();
        browser.reset();
        remote.reset();
        rig.reset();
    }

    // "黑屏" sent while the link stalls: three seconds on, the page gives up waiting and says so, and
    // never sends it again; the command that arrives late acts once.
    void anUnansweredCommandIsReportedAndNotResent() {
        QVERIFY(page->recordRequests());
        QVERIFY(page->hearsAgain());
        // Its destructor lets the relay go on, so a check that fails and returns early does not
        // leave the process stopped for the later slots.
        StalledRelay stall(relay->pid());
        QVERIFY(stall.stopped());
        QVERIFY(browser->tap("#black"));
        // Both readings are taken in one script, so no message or event can come between them. The
        // wait starts at the tap with the clock at rest: after 2999 ms it is not yet due, and 1 ms
        // more makes it exactly 3000.
        const QJsonArray waits =
            browser
                ->evaluate(
                    QStringLiteral("(() => { const f = document.getElementById('feedback');"
                                   " const read = () => [f.textContent, f.dataset.outcome, orvaneCommands.waiting];"
                                   " orvaneClock.advance(2999); const before = read();"
                                   " orvaneClock.advance(1); return [before, read()]; })()"))
                .toArray();
        // The extra parentheses keep the preprocessor from splitting the braced list at its commas
        // into macro arguments.
        QCOMPARE(waits.at(0).toArray(), (QJsonArray{QStringLiteral("正在发送…"), QStringLiteral("waiting"), true}));
        QCOMPARE(waits.at(1).toArray(), (QJsonArray{unconfirmed, QStringLiteral("unconfirmed"), false}));
        shoot("01-unconfirmed");
        QVERIFY(page->advance(20000));  // any wait of the page's would have run by now
        QCOMPARE(page->sentActions(), QStringList{QStringLiteral("black")});
        // The relay still holds the command, so the desk cannot have acted on it yet.
        QVERIFY(!rig->desk->isBlackedOut());

        // The held frame now goes through. The request list is compared again further down, so a
        // blackout caused by a second sending would be noticed.
        stall.resume();
        QVERIFY(QTest::qWaitFor([&] { return rig->desk->isBlackedOut(); }, 5000));
        QVERIFY(page->becomesVisible("#blackMark"));
        QVERIFY(page->shows("status", connected));
        QCOMPARE(page->sentActions(), QStringList{QStringLiteral("black")});
        QVERIFY(tapWhenFree("#show"));
        QVERIFY(answered());
        // Red is the photo cut live during setup, so the screen is back to what it showed before
        // the blackout.
        QVERIFY(guestShows(QPointF(0.5, 0.5), Qt::red));
        QCOMPARE(page->sentActions(), (QStringList{QStringLiteral("black"), QStringLiteral("show")}));
    }

    // Three seconds without a word from the desk: the page says the computer is not answering and
    // dims the state, and is connected again as soon as the desk's messages come back.
    void aSilentComputerIsFlaggedUntilItSpeaksAgain() {
        // The silence is counted from the last message. Waiting for a new one while the page's
        // clock rests makes the count start at zero, which the exact 2999 + 1 ms below needs.
        QVERIFY(page->hearsAgain());
        StalledRelay stall(relay->pid());
        QVERIFY(stall.stopped());
        const QJsonArray link =
            browser
                ->evaluate(QStringLiteral("(() => { const read = () => [orvaneChannel.status, orvaneChannel.phase,"
                                          " document.getElementById('status').textContent,"
                                          " document.body.classList.contains('stale')];"
                                          " orvaneClock.advance(2999); const before = read();"
                                          " orvaneClock.advance(1); return [before, read()]; })()"))
                .toArray();
        QCOMPARE(link.at(0).toArray(), (QJsonArray{connected, QStringLiteral("connected"), connected, false}));
        const QString silent = QStringLiteral("电脑暂未响应");
        QCOMPARE(link.at(1).toArray(), (QJsonArray{silent, QStringLiteral("stale"), silent, true}));
        QVERIFY(page->visible("#black"));  // the screen's controls stay reachable
        shoot("02-computer-silent");
        stall.resume();
        QVERIFY(page->shows("status", connected));
        QCOMPARE(browser->evaluate(QStringLiteral("document.body.classList.contains('stale')")), QJsonValue(false));
    }

    // The raffle card: the award and the planned count, then each button runs its step on the desk
    // and the page offers the next one.
    void raffleButtonsRunTheDraw_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("offered");
        // The rows are steps of one draw: each button is the one the row before it found offered,
        // so a row cannot run alone.
        QTest::newRow("准备抽奖") << "#ready" << int(Phase::ready) << "#draw";
        QTest::newRow("开始抽奖") << "#draw" << int(Phase::rolling) << "#reveal";
        QTest::newRow("揭晓") << "#reveal" << int(Phase::result) << "#winners button";
    }
    void raffleButtonsRunTheDraw() {
        QFETCH(QString, button);
        QFETCH(int, phase);
        QFETCH(QString, offered);
        QVERIFY(page->shows("award", rig->desk->project().raffle->label()));
        QVERIFY(page->shows("raffleCount", QStringLiteral("本轮 3 人")));
        QVERIFY(tapWhenFree(button));
        QVERIFY(QTest::qWaitFor([&] { return raffleShow() && int(raffleShow()->phase) == phase; }, 8000));
        QVERIFY(answered());
        QVERIFY(page->becomesVisible(offered));
        QVERIFY(page->shows("kind", QStringLiteral("现场抽奖")));
        QCOMPARE(rig->desk->isDrawing(), Phase(phase) == Phase::rolling);
        // Reads as "if the reveal button is visible, the draw is rolling": after #ready and after
        // #reveal it has to be hidden.
        QVERIFY(!page->visible("#reveal") || Phase(phase) == Phase::rolling);
        // mid(1) drops the "#", so "#ready" gives "03-raffle-ready".
        shoot(QStringLiteral("03-raffle-%1").arg(button.mid(1)));
    }

    // The revealed round's winners with their pickup state; "登记领取" records the pickup on the desk.
    void aWinnersPickupIsRegistered() {
        QVERIFY(raffleShow() && raffleShow()->phase == Phase::result && raffleShow()->roundID);
        // A copy, so the names stay at hand while the desk's own round changes with the pickup
        // below.
        const DrawRound round = rig->desk->project().raffle->rounds.last();
        QCOMPARE(round.winners.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // nth-child counts from 1 and the winners from 0, so winners.at(1) stands in
            // li:nth-child(2). The trailing space makes what is appended a descendant of the row.
            const QString row = QStringLiteral("#winners li:nth-child(%1) ").arg(i + 1);
            QCOMPARE(browser
                         ->evaluate(QStringLiteral("document.querySelector(%1).textContent")
                                        .arg(HeadlessBrowser::quoted(row + ".name")))
                         .toString(),
                     round.winners.at(i));
            QCOMPARE(page->visible(row + "button"), true);
        }
        QVERIFY(tapWhenFree("#winners li:nth-child(2) button"));
        QVERIFY(QTest::qWaitFor(
            [&] { return rig->desk->project().raffle->rounds.last().received(round.winners.at(1)) == true; }, 8000));
        QVERIFY(answered());
        QVERIFY(QTest::qWaitFor(
            [&] {
                return browser->evaluate(QStringLiteral("document.querySelector('#winners li:nth-child(2) .quiet')"
                                                        ".textContent")) == QJsonValue(QStringLiteral("已领取"));
            },
            8000));
        QVERIFY(!page->visible("#winners li:nth-child(2) button"));
        QVERIFY(page->visible("#winners li:nth-child(1) button") && page->visible("#winners li:nth-child(3) button"));
        // Expects a value that is present and false; an empty optional would not match.
        QCOMPARE(rig->desk->project().raffle->rounds.last().received(round.winners.at(0)), std::optional<bool>(false));
        shoot("04-pickup");
    }

    // A converted deck live: the page shows its page count and its slide's button by name.
    void aLiveDeckShowsItsPagesAndButtons() {
        rig->desk->play(deck, rig->projectID());
        // The clip id alone is not enough: the deck must also have its slide interaction and the
        // take must be over. The minute allows for the conversion of the deck.
        QVERIFY(QTest::qWaitFor(
            [&] { return rig->desk->liveID.get() == deck.id && rig->desk->interaction.get() && !rig->desk->taking; },
            60000));
        QVERIFY(guestShows(box.center(), deckRed));
        QVERIFY(page->shows("pageCount", QStringLiteral("1 / 3")));
        QVERIFY(page->shows("prev", QStringLiteral("上一页")) && page->shows("forward", QStringLiteral("下一页")));
        // Spreads the node list into an array of texts, so the comparison also proves that this
        // slide has one button and no more.
        QCOMPARE(browser->evaluate(QStringLiteral("[...document.querySelectorAll('#slideButtons button')]"
                                                  ".map((b) => b.textContent)")),
                 QJsonValue(QJsonArray{QStringLiteral("跳至第 3 页")}));
        shoot("05-deck");
    }

    // Each of the page's slide controls turns the live deck; the rows run in order on one deck.
    void slideControlsTurnTheDeck_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("page");
        QTest::addColumn<QColor>("colour");
        // Starts on page 1, where the slot before left the deck, and goes to 3, 2, 1 and 2.
        // Leaving out or moving a row changes the page the next one starts from.
        QTest::newRow("跳至第 3 页") << "#slideButtons button" << 3 << deckBlue;
        QTest::newRow("上一页") << "#prev" << 2 << deckGreen;
        QTest::newRow("上一页 again") << "#prev" << 1 << deckRed;
        QTest::newRow("下一页") << "#forward" << 2 << deckGreen;
    }
    void slideControlsTurnTheDeck() {
        QFETCH(QString, button);
        QFETCH(int, page);
        QFETCH(QColor, colour);
        // Waits for #prev whichever button the row taps. It has to be enabled on page 1 too, where
        // the first and last rows begin.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return browser->evaluate(QStringLiteral("document.getElementById('prev').disabled")) ==
                       QJsonValue(false);
            },
            8000));
        QVERIFY(tapWhenFree(button));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto slides = rig->desk->interaction.get();
                // Pages count from 1 and indexes from 0, so page 3 is index 2. Both indexes must
                // agree before the turn counts as done.
                return slides && slides->index() == page - 1 && slides->targetIndex() == page - 1;
            },
            10000));
        QVERIFY(answered());
        // The fetched int named page hides the member, hence this->.
        QVERIFY(this->page->shows("pageCount", QStringLiteral("%1 / 3").arg(page)));
        QVERIFY(guestShows(box.center(), colour));
    }

    // Another phone opening the same link while this one holds the remote is turned away and forgets
    // the pairing; the first phone keeps the remote.
    void aSecondPhoneIsTurnedAway() {
        // The page helper reads whichever tab the browser has current, so from newTab() until
        // switchTo(first) its checks are about the second phone.
        const QString first = browser->tab();
        const QString link = remote->link;
        QVERIFY(browser->newTab());
        browser->emulatePhone(390, 844);
        QVERIFY(openPairing(remote->pairingURL()));
        QVERIFY(page->shows("status", QStringLiteral("已有另一部手机在遥控。请先在电脑上结束遥控，再重新扫码")));
        QVERIFY(page->visible("#ended"));
        QVERIFY(page->shows("endedText", QStringLiteral("已有另一部手机在遥控。请先在电脑上结束遥控，再重新扫码")));
        QVERIFY(!page->visible("#black"));
        // Session storage belongs to one tab, so forgetting the pairing here leaves the first
        // phone's copy alone.
        QCOMPARE(browser->evaluate(QStringLiteral("sessionStorage.getItem('orvane.pairing')")),
                 QJsonValue(QJsonValue::Null));
        shoot("06-second-phone");
        QVERIFY(browser->evaluate(QStringLiteral("location.reload(); true")).toBool());
        // This text differs from the one before the reload, so once it shows, the new document is
        // in place and the socket check below reads that one.
        QVERIFY(page->shows("status", QStringLiteral("请用手机扫描电脑上的配对二维码。")));
        QCOMPARE(browser->evaluate(QStringLiteral("orvaneChannel.socket === null")), QJsonValue(true));
        shoot("07-second-phone-reloaded");

        // Unchanged from before the second phone came: turning it away must not renew the pairing.
        QCOMPARE(remote->link, link);
        QVERIFY(remote->live);
        browser->switchTo(first);
        QVERIFY(page->shows("status", connected));
        QVERIFY(tapWhenFree("#black"));
        QVERIFY(answered());
        QVERIFY(QTest::qWaitFor([&] { return rig->desk->isBlackedOut(); }, 5000));
    }

  private:
    SlideFixture fixture;
    QDir shots{QDir::current().filePath(QStringLiteral("phone-page-controls-shots"))};
    // Members go in reverse order of declaration, so the relay outlives whatever was built on it.
    std::unique_ptr<RelayProcess> relay;
    std::unique_ptr<GuestRig> rig;
    std::unique_ptr<PhoneRemote> remote;
    std::unique_ptr<HeadlessBrowser> browser;
    std::unique_ptr<PhonePage> page;
    Clip red;
    Clip deck;
};

QTEST_MAIN(PhonePageControlsTest)
#include "tst_phone_page_controls.moc"
