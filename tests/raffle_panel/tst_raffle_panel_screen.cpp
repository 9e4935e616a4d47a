// The real console on the two-monitor session: the operator runs a draw from
// the raffle panel's buttons and the guests see standby, the roll and the
// winners exactly as the raffle screen renders them.
#include "console/Console.h"
#include "console/ConsoleWindow.h"
#include "guest/GuestRig.h"
#include "guest/RaffleShots.h"
#include "raffle_panel/RafflePanel.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {

// The panel's button of that name, once it is shown, enabled and says `title`.
QPushButton* offered(QWidget& root, const QString& name, const QString& title) {
    // Returns null when a single condition fails, a wrong title included, so press() can poll it
    // while the panel is still catching up with the last step.
    auto* button = root.findChild<QPushButton*>(name);
    if (!button || !button->isVisible() || !button->isEnabled() || button->text() != title) return nullptr;
    return button;
}

// Waits for the button, then clicks it once.
bool press(QWidget& root, const QString& name, const QString& title) {
    // The wait keeps the event loop running for up to 5000 ms. Matching the title ties the click
    // to a stage of the draw, because drawButton reads differently before and during the roll.
    if (!QTest::qWaitFor([&] { return offered(root, name, title) != nullptr; }, 5000)) {
        // This second lookup ignores title and state, so the warning tells a missing button from
        // one that is there with other text, hidden or disabled.
        auto* button = root.findChild<QPushButton*>(name);
        qWarning("button %s: %s", qPrintable(name), button ? qPrintable(button->text()) : "missing");
        return false;
    }
    QTest::mouseClick(offered(root, name, title), Qt::LeftButton);
    return true;
}

}  // namespace

class RafflePanelScreenTest : public QObject {
    Q_OBJECT
  private slots:
    void theOperatorRunsADrawFromTheConsole() {
        QTemporaryDir temp;
        // Set before the rig exists, so that what it puts under TMPDIR goes into this directory.
        // temp is declared first and therefore outlives both the rig and the window.
        qputenv("TMPDIR", temp.path().toUtf8());
        GuestRig rig;
        QStringList tickets;
        for (int n = 1; n <= 60; ++n) tickets << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        rig.desk->mutateProject([&](Project& project) {
            Raffle raffle;
            raffle.addTickets(tickets);
            // Three per round for the current tier: the draw button's "3 份" and the three winners
            // checked below both follow from this number.
            raffle.batches[raffle.tier] = 3;
            raffle.background = rig.photo("backdrop.png", QColor(150, 60, 90), QSize(2400, 1600));
            project.raffle = raffle;
        });
        QVERIFY(rig.project());

        ConsoleWindow window(*rig.desk);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.console().change([](ConsoleState& state) { state.rafflePage = true; });
        RafflePanel* panel = nullptr;
        // The lookup sits inside the retried expression, since the panel may appear only after the
        // page change has been handled.
        QTRY_VERIFY((panel = window.findChild<RafflePanel*>()) && panel->isVisible());
        QVERIFY(press(*panel, QStringLiteral("stepStage"), QStringLiteral("正式抽奖")));
        QTRY_COMPARE(panel->state().tab, QStringLiteral("正式抽奖"));

        QVERIFY(press(*panel, QStringLiteral("standbyButton"), QStringLiteral("显示候场画面")));
        RaffleScreen* screen = nullptr;
        QTRY_VERIFY((screen = rig.window()->findChild<RaffleScreen*>()) && screen->isVisible());
        // The screen can be visible before its background has arrived, so the shot has to wait for
        // the image.
        QTRY_VERIFY(!screen->show().image.isNull());
        auto shot = steadyShot(screen);
        QVERIFY(shot);
        // The shot's second value goes back into render(), so the expected picture is made with
        // the value that belongs to the grabbed one. Differences up to 2 are tolerated.
        QVERIFY(largestDifference(shot->first, RaffleScreen::render(screen->show(), QSize(1920, 1080), shot->second)) <=
                2);

        QVERIFY(press(*panel, QStringLiteral("drawButton"), QStringLiteral("开始抽奖 · 3 份")));
        // Wait for the phase before grabbing, or the shot could still show standby.
        QTRY_COMPARE(screen->show().phase, RaffleShow::Phase::rolling);
        shot = steadyShot(screen);
        QVERIFY(shot);
        QVERIFY(largestDifference(shot->first, RaffleScreen::render(screen->show(), QSize(1920, 1080), shot->second)) <=
                2);

        QVERIFY(press(*panel, QStringLiteral("drawButton"), QStringLiteral("停止并揭晓")));
        QTRY_COMPARE(screen->show().phase, RaffleShow::Phase::result);
        const DrawRound round = rig.desk->project().raffle->rounds.last();
        QCOMPARE(round.winners.size(), 3);
        QCOMPARE(screen->show().numbers, round.winners);
        shot = steadyShot(screen);
        QVERIFY(shot);
        QVERIFY(largestDifference(shot->first, RaffleScreen::render(screen->show(), QSize(1920, 1080), shot->second)) <=
                2);

        // The pickup block lists the three winners, and the journal holds the round.
        for (const QString& winner : round.winners)
            QTRY_VERIFY(panel->findChild<QWidget*>(QStringLiteral("pickup_") + winner));
        // Reads the round back from disk, independently of the desk's project in memory.
        QFile journal(rig.desk->journalURL(rig.projectID()).toLocalFile());
        QVERIFY(journal.open(QIODevice::ReadOnly));
        const Project journaled = Project::fromJson(json::parse(journal.readAll()));
        QCOMPARE(journaled.raffle->rounds.last(), round);
        qunsetenv("TMPDIR");
    }
};

QTEST_MAIN(RafflePanelScreenTest)
#include "tst_raffle_panel_screen.moc"
