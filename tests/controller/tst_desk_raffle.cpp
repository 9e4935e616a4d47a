/*
 * Follows a lucky draw from standby through the roll to the reveal, then past rounds, edits and
 * pickups. presentRaffle(false) puts up standby, presentRaffle(true) starts a roll, and
 * revealRaffle ends it: it writes the journal first, then commits the round to the project and
 * shows the winners. The tests therefore compare three places: r.show() for the screen, r.raffle()
 * for the project and r.journaled() for the backup on disk. While a round rolls, standby, project
 * edits and pickups are refused.
 */
#include "controller/RaffleRig.h"

#include <QtTest>

namespace {

const QString revealFirst = QStringLiteral("请先停止并揭晓本轮抽奖。");

// Takes its list by value, so the caller's order survives and two lists can be compared as sets of
// tickets.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

}  // namespace

class DeskRaffleTest : public QObject {
    Q_OBJECT
  private slots:
    // --- Standby and roll --------------------------------------------------------
    void standbyShowsTheRaffleOfTheSelectedProject() {
        RaffleRig r;
        r.desk().mutateProject([](Project& p) {
            // A title of blanks counts as empty, so the screen falls back to the default title.
            p.raffle->title = QStringLiteral("  ");
            p.raffle->ink = RaffleInk::mint;
        });
        // Something is left on standby first, to show that presenting the raffle clears it.
        r.desk().staged = Target{.project = r.rig->projectID()};
        // Moves the clock off its start, so show.time must be taken when the raffle is presented.
        r.rig->clock.advance(7);
        r.desk().presentRaffle(false);
        const RaffleShow& show = r.show();
        QCOMPARE(show.project, r.rig->projectID());
        QCOMPARE(show.title, QStringLiteral("婚礼幸运抽奖"));
        QCOMPARE(show.label, QStringLiteral("幸运奖"));
        QCOMPARE(show.phase, RaffleShow::Phase::ready);
        QCOMPARE(show.time, r.rig->clock.now());
        QVERIFY(show.numbers.isEmpty());
        QCOMPARE(show.count, 0);
        QCOMPARE(show.ink, RaffleInk::mint);
        QCOMPARE(r.desk().liveProjectID, std::optional(r.rig->projectID()));
        QVERIFY(!r.desk().staged.get());
        QVERIFY(r.rig->defaults.value("resume22").isValid());
    }

    void anUnreadableBackgroundShowsNoPhoto() {
        RaffleRig r;
        const QUrl notAPicture = r.rig->file("背景.jpg");  // holds one byte of text
        r.desk().updateRaffle([&](Raffle& raffle) { raffle.background = notAPicture; });
        r.desk().presentRaffle(false);
        QVERIFY(r.show().image.isNull());

        // The counterpart: a real picture is decoded and keeps its size of 64 by 48.
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(r.rig->dir.filePath("photo.png")));
        r.desk().updateRaffle(
            [&](Raffle& raffle) { raffle.background = QUrl::fromLocalFile(r.rig->dir.filePath("photo.png")); });
        r.desk().presentRaffle(false);
        QCOMPARE(r.show().image.size(), QSize(64, 48));
    }

    void onlyARaffleCueOfTheLiveProjectStaysLive() {
        RaffleRig r;
        const Cue raffleCue{.name = "抽奖", .raffle = true};
        r.desk().presentRaffle(false);
        // Set after the first presentation, which makes the project live; a raffle cue then
        // outlasts the next one, while the plain cue below is dropped.
        r.desk().activeCue = raffleCue;
        r.desk().presentRaffle(false);
        QCOMPARE(r.desk().activeCue.get(), std::optional(raffleCue));

        r.desk().activeCue = Cue{.name = "入场"};
        r.desk().presentRaffle(false);
        QVERIFY(!r.desk().activeCue.get());
    }

    void aRollShowsThePoolShuffledAndDrawsNothing() {
        // 40 tickets and 5 winners a round: the screen gets all 40 numbers to roll through, and
        // count says how many will win.
        RaffleRig r(40, 5);
        r.desk().presentRaffle(true);
        const RaffleShow& show = r.show();
        QCOMPARE(show.phase, RaffleShow::Phase::rolling);
        QCOMPARE(show.count, 5);
        // Sorting both sides proves the same tickets are there; the next check proves their order
        // differs.
        QCOMPARE(sorted(show.numbers), sorted(r.raffle().tickets));
        QVERIFY(show.numbers != r.raffle().tickets);  // 1 in 40! to fail by chance
        // Rolling records no round; that waits for the reveal.
        QVERIFY(r.raffle().rounds.isEmpty());
        QVERIFY(r.desk().isDrawing());
    }

    void aRefusedPlanChangesNothing() {
        RaffleRig r(0);
        // Standby goes up first so there is a screen to keep: with no tickets the roll is refused
        // and the phase stays ready.
        r.desk().presentRaffle(false);
        r.desk().presentRaffle(true);
        QCOMPARE(r.desk().message.get(), QStringLiteral("当前奖项没有可用号码或剩余份数。"));
        QCOMPARE(r.show().phase, RaffleShow::Phase::ready);
    }

    void nothingElseIsCutWhileARoundRolls() {
        RaffleRig r;
        r.desk().presentRaffle(true);
        const QStringList numbers = r.show().numbers;
        r.desk().presentRaffle(false);
        QCOMPARE(r.desk().message.get(), QStringLiteral("正在开奖，请先停止并揭晓。仍可使用黑屏。"));
        // The numbers are compared in order, so even a reshuffle of the running roll would be
        // noticed.
        QCOMPARE(r.show().numbers, numbers);
        QCOMPARE(r.show().phase, RaffleShow::Phase::rolling);
    }

    // --- Reveal --------------------------------------------------------------------
    void theRevealJournalsCommitsAndShowsTheWinners() {
        RaffleRig r;
        r.desk().presentRaffle(true);
        // Lets the roll run for 12.5 s, so the time checked below must be reset by the reveal
        // rather than kept from its start.
        r.rig->clock.advance(12.5);
        r.desk().revealRaffle();
        QCOMPARE(r.raffle().rounds.size(), 1);
        const DrawRound round = r.raffle().rounds.first();
        const RaffleShow& show = r.show();
        QCOMPARE(show.phase, RaffleShow::Phase::result);
        // The id ties the screen to the stored round.
        QCOMPARE(show.roundID, std::optional(round.id));
        QCOMPARE(show.numbers, round.winners);
        QCOMPARE(show.count, 3);  // left as it was
        QCOMPARE(show.time, r.rig->clock.now());
        const std::optional<Project> journaled = r.journaled();
        QVERIFY(journaled);
        QCOMPARE(journaled->raffle->rounds, r.raffle().rounds);
        // Masks out the owner's read and write bits, which Qt also reports as the current user's;
        // nothing may remain, so nobody else can read the file and it is not executable.
        QCOMPARE(QFileInfo(r.journalFile()).permissions() &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        QCOMPARE(QFileInfo(r.journalFolder()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    void anUnwritableJournalKeepsTheRoundRolling() {
        RaffleRig r;
        r.desk().presentRaffle(true);
        const QStringList numbers = r.show().numbers;
        // The journal is written before the project changes, so a failure here leaves no round
        // behind and the roll goes on.
        r.blockJournal();
        r.desk().revealRaffle();
        QCOMPARE(r.desk().message.get(), QStringLiteral("开奖存档写入失败：存档文件夹的位置被同名文件占用。"));
        QCOMPARE(r.show().phase, RaffleShow::Phase::rolling);
        QCOMPARE(r.show().numbers, numbers);
        QVERIFY(r.raffle().rounds.isEmpty());

        // Because the roll was kept, the same reveal can be tried again; exactly one round
        // results, not two.
        r.unblockJournal();
        r.desk().revealRaffle();
        QCOMPARE(r.raffle().rounds.size(), 1);
        QCOMPARE(r.show().phase, RaffleShow::Phase::result);
        QCOMPARE(r.journaled()->raffle->rounds, r.raffle().rounds);
    }

    void aStoreFailingAfterTheJournalStillShowsTheDrawnWinners() {
        RaffleRig r;
        r.desk().presentRaffle(true);
        // Fails the store only after the roll has begun. By then the journal already names the
        // winners, so the round is kept and shown despite the error; going back to rolling could
        // draw others and contradict the journal.
        r.rig->defaults.failSync = true;
        r.desk().revealRaffle();
        QCOMPARE(r.desk().message.get(), QStringLiteral("资料库未能写入磁盘，请检查磁盘空间与权限。"));
        QCOMPARE(r.raffle().rounds.size(), 1);
        QCOMPARE(r.show().phase, RaffleShow::Phase::result);
        QCOMPARE(r.show().numbers, r.raffle().rounds.first().winners);
        QCOMPARE(r.journaled()->raffle->rounds, r.raffle().rounds);
    }

    void revealingWithoutARollOfTheSelectedProjectDoesNothing() {
        RaffleRig r;
        r.desk().presentRaffle(false);
        r.desk().revealRaffle();
        QCOMPARE(r.show().phase, RaffleShow::Phase::ready);
        // Neither a journal nor a round may appear, since nothing was rolling.
        QVERIFY(!r.journaled());
        QVERIFY(r.raffle().rounds.isEmpty());
    }

    void aRedrawRollsUnderItsSourceLabelAndShowsItsOwnWinners() {
        RaffleRig r;
        const DrawRound first = r.drawRound();
        // Renames the current prize after the first round, so the label on screen tells which of
        // the two a redraw uses: the source round's.
        r.desk().updateRaffle([](Raffle& raffle) { raffle.tier = QStringLiteral("一等奖"); });
        // One ticket is to be replaced, so count is 1 instead of the rig's usual 3.
        const DrawRequest redraw{.kind = RoundKind::replace, .source = first.id, .tickets = {first.winners.first()}};
        r.desk().presentRaffle(true, redraw);
        QCOMPARE(r.show().label, QStringLiteral("幸运奖"));
        QCOMPARE(r.show().count, 1);
        r.desk().revealRaffle();
        const DrawRound redrawn = r.raffle().rounds.last();
        QCOMPARE(redrawn.action(), RoundKind::replace);
        QCOMPARE(r.show().numbers, redrawn.winners);
        QCOMPARE(r.show().request, redraw);
    }

    void anExtraDrawHidesItsTicketsFromTheRemindersAndLabelsThemLater() {
        RaffleRig r;
        const DrawRound first = r.drawRound();
        const QString missing = first.winners.first();
        // Marks every winner as collected except the first. Of three winners, two are done and one
        // stays in the pending reminders.
        for (const QString& winner : first.winners) r.desk().markPickup(first.id, winner, winner != missing);
        QCOMPARE(r.show().pending, QStringList{missing});
        const DrawRequest extra{.kind = RoundKind::extra, .source = first.id, .tickets = {missing}};
        r.desk().presentRaffle(true, extra);
        // The ticket is still uncollected, but the extra draw now rolling is for it, so the
        // reminder goes away at once.
        QVERIFY(r.show().pending.isEmpty());
        r.desk().revealRaffle();
        // first is a copy from before the pickups, yet the labels below are current, so they come
        // from the project and not from the round passed in.
        r.desk().displayRound(first);
        QCOMPARE(r.show().receiptLabels.value(missing), QStringLiteral("已补抽"));
        QCOMPARE(r.show().receiptLabels.value(first.winners.last()), QStringLiteral("已领取"));
    }

    // --- Past rounds --------------------------------------------------------------
    void aPastRoundShowsItsValidWinners() {
        RaffleRig r;
        const DrawRound first = r.drawRound();
        // Takes the result off the screen first, so what follows can only come from displayRound.
        r.desk().presentRaffle(false);
        r.desk().displayRound(first);
        QCOMPARE(r.show().phase, RaffleShow::Phase::result);
        QCOMPARE(r.show().numbers, first.winners);
        QCOMPARE(r.show().count, 0);
        QCOMPARE(r.show().receiptLabels.value(first.winners.first()), QStringLiteral("未领取"));
    }

    void aRevokedRoundLeavesTheScreenAsItWas() {
        RaffleRig r;
        const DrawRound first = r.drawRound();
        // Revoking keeps the round in the list without valid winners; it can still be passed to
        // displayRound, which then reports it and leaves standby up.
        r.desk().updateRaffle([](Raffle& raffle) { raffle.revokeLast(); });
        r.desk().presentRaffle(false);
        r.desk().displayRound(r.raffle().rounds.first());
        QCOMPARE(r.desk().message.get(), QStringLiteral("这一轮没有有效中奖号码。"));
        QCOMPARE(r.show().phase, RaffleShow::Phase::ready);
        Q_UNUSED(first);
    }

    // --- Edits while the screen is up -------------------------------------------
    void coloursAndStylesReachARollingScreenButNotTheProject() {
        RaffleRig r;
        r.desk().presentRaffle(true);
        const RaffleTextStyle big{.color = std::nullopt, .scale = 1.5};
        // During a roll, colours and styles change the screen alone; the project's own values stay
        // unset.
        r.desk().setRafflePalette(RaffleInk::plum, RaffleRGB{0.1, 0.2, 0.3});
        r.desk().setRaffleTextStyle(big, RaffleTextPart::title);
        QCOMPARE(r.show().ink, RaffleInk::plum);
        QCOMPARE(r.show().defaultTextColor, std::optional(RaffleRGB{0.1, 0.2, 0.3}));
        QCOMPARE(r.show().textStyles.at("title"), big);
        QVERIFY(!r.raffle().ink);
        QVERIFY(!r.raffle().textStyles);
        // Edits through updateRaffle are refused outright while rolling, so the title does not
        // change.
        r.desk().updateRaffle([](Raffle& raffle) { raffle.title = "改名"; });
        QCOMPARE(r.raffle().title, QStringLiteral("婚礼幸运抽奖"));

        r.desk().revealRaffle();
        // After the reveal the same call reaches both the project and the screen, and nullopt
        // takes the text colour set earlier off the screen.
        r.desk().setRafflePalette(RaffleInk::pink, std::nullopt);
        QCOMPARE(r.raffle().ink, std::optional(RaffleInk::pink));
        QCOMPARE(r.show().ink, RaffleInk::pink);
        QVERIFY(!r.show().defaultTextColor);
    }

    // --- Pickups -----------------------------------------------------------------
    void aPickupIsStoredJournaledAndShown() {
        RaffleRig r;
        const DrawRound first = r.drawRound();
        const QString winner = first.winners.first();
        r.desk().markPickup(first.id, winner, true);
        QCOMPARE(r.raffle().rounds.first().received(winner), std::optional(true));
        QCOMPARE(r.journaled()->raffle->rounds.first().received(winner), std::optional(true));
        QCOMPARE(r.show().receiptLabels.value(winner), QStringLiteral("已领取"));
    }

    void aPickupWhoseJournalFailsIsKeptAndTold() {
        RaffleRig r;
        const DrawRound first = r.drawRound();
        // Blocked only after the draw, because the draw itself needs the journal. Unlike a reveal,
        // a pickup is not undone when the journal fails: the project keeps it and the message
        // tells of the missing backup.
        r.blockJournal();
        r.desk().markPickup(first.id, first.winners.first(), true);
        QCOMPARE(r.desk().message.get(), QStringLiteral("领取已登记，备用存档写入失败。"));
        QCOMPARE(r.raffle().rounds.first().received(first.winners.first()), std::optional(true));
    }

    void aPickupOfAReplacedWinnerStillJournalsAndRefreshes() {
        RaffleRig r;
        const DrawRound first = r.drawRound();
        const QString replaced = first.winners.first();
        // The redraw takes this ticket out of the first round's valid winners, so marking it later
        // must leave the raffle equal to the snapshot below.
        r.drawRound(DrawRequest{.kind = RoundKind::replace, .source = first.id, .tickets = {replaced}});
        const Raffle before = r.raffle();
        // Removes the file the draws wrote, so finding one at the end proves that the pickup wrote
        // it again.
        QFile::remove(r.journalFile());
        r.desk().displayRound(first);
        r.desk().markPickup(first.id, replaced, true);
        QCOMPARE(r.raffle(), before);
        QVERIFY(r.journaled());
    }

    void aPickupDuringARollIsRefusedAloud() {
        RaffleRig r;
        const DrawRound first = r.drawRound();
        // Here the removal serves the opposite check: a refused pickup must not bring the file
        // back.
        QFile::remove(r.journalFile());
        r.desk().presentRaffle(true);
        r.desk().markPickup(first.id, first.winners.first(), true);
        QCOMPARE(r.desk().message.get(), revealFirst);
        QVERIFY(!r.journaled());
        // Still false, meaning a winner who has not collected yet.
        QCOMPARE(r.raffle().rounds.first().received(first.winners.first()), std::optional(false));
    }
};

// Runs without a GUI application; QImage, used for the background photo, does not need one.
QTEST_GUILESS_MAIN(DeskRaffleTest)
#include "tst_desk_raffle.moc"
