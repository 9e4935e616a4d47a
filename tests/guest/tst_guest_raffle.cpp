/*
 * Takes one raffle from its first showing through rolling and slowed rolling to the result,
 * comparing a screenshot of the guest monitor with an offscreen rendering at each stage.
 * steadyShot pairs a picture with the timeline moment it shows, and RaffleScreen::render draws
 * that moment from the widget's current show, so both sides depict one instant. The stages build
 * on each other and share one widget, so their order matters.
 */
#include "guest/GuestRig.h"
#include "guest/RaffleShots.h"
#include "guest/Screenshot.h"
#include "raffle_screen/RaffleScreen.h"

#include <QtTest>

// The raffle screen in the guest window, read back from the X server and
// compared with the offscreen picture of the same show at the same moment.
class GuestRaffleTest : public QObject {
    Q_OBJECT
  private slots:
    void theGuestsSeeTheShowAsItIsRendered() {
        QTemporaryDir temp;
        // Set before the rig exists, because its QTemporaryDir member picks its location from
        // TMPDIR on construction.
        qputenv("TMPDIR", temp.path().toUtf8());
        GuestRig rig;
        const QUrl photo = rig.photo("backdrop.png", QColor(40, 110, 170), QSize(3000, 2000));
        QStringList tickets;
        for (int n = 1; n <= 200; ++n) tickets << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        rig.desk->mutateProject([&](Project& project) {
            Raffle raffle;
            raffle.addTickets(tickets);
            raffle.batches[raffle.tier] = 5;
            raffle.background = photo;
            project.raffle = raffle;
        });
        QVERIFY(rig.project());

        rig.desk->presentRaffle(false);
        RaffleScreen* screen = nullptr;
        // The lookup is repeated with the visibility check, so the pointer is set only once the
        // widget exists.
        QTRY_VERIFY((screen = rig.window()->findChild<RaffleScreen*>()) && screen->isVisible());
        QCOMPARE(screen->size(), QSize(1920, 1080));
        auto shot = steadyShot(screen);
        QVERIFY(shot);
        QCOMPARE(largestDifference(shot->first, RaffleScreen::render(screen->show(), QSize(1920, 1080), shot->second)),
                 0);

        rig.desk->presentRaffle(true);
        QTRY_COMPARE(screen->show().phase, RaffleShow::Phase::rolling);
        QCOMPARE(rig.window()->findChild<RaffleScreen*>(), screen);  // built once
        shot = steadyShot(screen);
        QVERIFY(shot);
        QVERIFY(largestDifference(shot->first, RaffleScreen::render(screen->show(), QSize(1920, 1080), shot->second)) <=
                2);
        // One roll later only the numbers band has changed.
        const double first = shot->second;
        QTRY_VERIFY(screen->moment() > first);
        const auto later = steadyShot(screen);
        QVERIFY(later && later->second < first + 4 - 0.23);
        const auto [top, bottom] = changedRows(shot->first, later->first, 2);
        // The band is rows 296 to 777: int(299.16) - 3 and int(774.36) + 3. Identical pictures
        // fail too, since changedRows then returns -1 for both.
        QVERIFY2(top >= int((0.497 - 0.22) * 1080) - 3 && bottom <= int((0.497 + 0.22) * 1080) + 3,
                 qPrintable(QStringLiteral("rows %1 to %2").arg(top).arg(bottom)));

        // The desktop asks for reduced motion: the guests' roll moves on 0.65 s steps from then on.
        rig.motion.set(true);
        const double asked = screen->moment();
        QTRY_VERIFY(screen->moment() > asked);  // waits for the first slow step
        const auto slow = steadyShot(screen);
        QVERIFY(slow);
        const QImage slowPicture = RaffleScreen::render(screen->show(), QSize(1920, 1080), slow->second, 0.65);
        // The two step lengths must give different pictures at this moment, or the match below
        // could not tell slow rolling from normal.
        QVERIFY(slowPicture != RaffleScreen::render(screen->show(), QSize(1920, 1080), slow->second, 0.23));
        QVERIFY(largestDifference(slow->first, slowPicture) <= 2);
        rig.motion.set(false);

        rig.desk->revealRaffle();
        QTRY_COMPARE(screen->show().phase, RaffleShow::Phase::result);
        const DrawRound round = rig.desk->project().raffle->rounds.last();
        rig.desk->markPickup(round.id, round.winners.first(), true);
        // The shot has to wait for the pickup to reach the widget's show, since the label changes
        // the picture.
        QTRY_COMPARE(screen->show().receiptLabels.value(round.winners.first()), QStringLiteral("已领取"));
        shot = steadyShot(screen);
        QVERIFY(shot);
        const QImage expected = RaffleScreen::render(screen->show(), QSize(1920, 1080), shot->second);
        QVERIFY(largestDifference(shot->first, expected) <= 2);

        // The collected winner (first cell of 3 + 2) is drawn at 0.61 over the backdrop.
        const QRect cell(int(0.1 * 1920), int(0.28 * 1080), int(0.25 * 1920), int(0.2 * 1080));
        int brightest = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                brightest = std::max(brightest, shot->first.pixelColor(x, y).red());
        // The cell's left column samples the backdrop, and taking its darkest red keeps brighter
        // pixels out of the estimate.
        int backdrop = 255;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            backdrop = std::min(backdrop, shot->first.pixelColor(cell.left(), y).red());
        // With a backdrop red of 40, white at 0.61 gives 155.55 + 15.6 = 171.15, so a peak of 166
        // to 177 passes and undimmed white at 255 fails.
        QVERIFY2(std::abs(brightest - (0.61 * 255 + 0.39 * backdrop)) <= 6,
                 qPrintable(QStringLiteral("%1 over %2").arg(brightest).arg(backdrop)));
        qunsetenv("TMPDIR");
    }
};

QTEST_MAIN(GuestRaffleTest)
#include "tst_guest_raffle.moc"
