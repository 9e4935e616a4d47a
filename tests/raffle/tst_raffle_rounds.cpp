/*
 * Runs draws, pickup records, redraws, extra draws and revocations against a plain Raffle and
 * checks the derived texts and lists after each step. A label or status is worked out on request
 * from the stored rounds, so one later round can change how an earlier winner reads. The longer
 * tests therefore depend on the order of their steps: each expectation builds on the rounds left
 * by the steps above it.
 */
#include "raffle/Raffle.h"
#include "raffle/TicketText.h"

#include <QtTest>

class RaffleRoundsTest : public QObject {
    Q_OBJECT
  private slots:
    // A recorded entry outranks the tracking flag: a ticket marked collected reads as collected
    // even with no flag set. The flag matters only when the ticket has no entry, where true gives
    // "未领取" and false or absent gives "未登记".
    void pickupStateOfAWinner_data() {
        QTest::addColumn<int>("tracks");  // -1 absent, 0 false, 1 true
        QTest::addColumn<int>("entry");   // -1 none, 0 not collected, 1 collected
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing recorded") << -1 << -1 << "未登记";
        QTest::newRow("not tracked") << 0 << -1 << "未登记";
        QTest::newRow("tracked") << 1 << -1 << "未领取";
        QTest::newRow("collected without tracking") << -1 << 1 << "已领取";
        QTest::newRow("set back to not collected") << 1 << 0 << "未领取";
        QTest::newRow("missed without tracking") << 0 << 0 << "未领取";
    }
    void pickupStateOfAWinner() {
        QFETCH(int, tracks);
        QFETCH(int, entry);
        QFETCH(QString, label);
        DrawRound round;
        round.winners = {"001"};
        // For -1 the field is left unassigned, which keeps "absent" distinct from an explicit
        // false.
        if (tracks >= 0) round.tracksPickup = tracks == 1;
        if (entry >= 0) round.pickups = std::map<QString, bool>{{"001", entry == 1}};
        QCOMPARE(round.pickupLabel("001"), label);
        // A "not collected" winner still has a value, namely false; only the unrecorded state has
        // none.
        QCOMPARE(round.received("001").has_value(), label != "未登记");
        QVERIFY(round.action() == RoundKind::regular);
    }

    // Positions in raffle.rounds are fixed by the order of the draws: 0 untracked, 1 first, 2
    // redraw, 3 extra. Revoking then runs backwards through them, from 3 to 0.
    void statusAndRemindersThroughRedrawExtraDrawAndRevoke() {
        Raffle raffle;
        for (int number = 1; number <= 10; ++number) raffle.tickets << ticketText({}, number);
        raffle.batches["幸运奖"] = 3;
        // Three reserved tickets fill the batch of three exactly, so the winners of the first draw
        // are known in advance.
        raffle.reservations = std::map<QString, QStringList>{{"tier:幸运奖", {"001", "002", "003"}}};
        DrawRound untracked;
        untracked.winners = {"010"};
        raffle.rounds << untracked;  // an old round without pickup tracking is never reminded
        const DrawRound first = raffle.draw(DrawRequest());
        QCOMPARE(first.winners, QStringList({"001", "002", "003"}));
        // The round passed in supplies the winners and the raffle supplies the later history, so
        // the copy held in first still gives current texts after a redraw or an extra draw.
        const auto statuses = [&](const DrawRound& round) {
            QStringList texts;
            for (const QString& ticket : round.winners) texts << raffle.status(ticket, round);
            return texts;
        };
        QCOMPARE(raffle.reminderTickets(), QStringList({"001", "002", "003"}));

        raffle.setPickup(first.id, "001", true);
        QCOMPARE(raffle.reminderTickets(), QStringList({"002", "003"}));

        // The replacement is read from the result because nothing here fixes which ticket is
        // drawn.
        const DrawRound redraw = raffle.draw({.kind = RoundKind::replace, .source = first.id, .tickets = {"002"}});
        const QString replacement = redraw.winners.first();
        QCOMPARE(statuses(first), QStringList({"有效", "已被重抽替换", "有效"}));
        QCOMPARE(raffle.active(first), QStringList({"001", "003"}));
        QVERIFY(raffle.booked().contains("002") && !raffle.won().contains("002"));
        QCOMPARE(raffle.reminderTickets(), QStringList({"003", replacement}));
        raffle.setPickup(first.id, "002", true);  // a replaced winner takes no pickup
        QVERIFY(!raffle.rounds.at(1).pickups->count("002"));

        // Unlike a redraw, an extra draw leaves 003 a valid winner, yet the reminder passes from
        // 003 to the newly drawn ticket.
        const DrawRound extra = raffle.draw({.kind = RoundKind::extra, .source = first.id, .tickets = {"003"}});
        QCOMPARE(statuses(first), QStringList({"有效", "已被重抽替换", "有效 · 已补抽"}));
        QVERIFY(raffle.active(first).contains("003"));
        QCOMPARE(raffle.reminderTickets(), QStringList({replacement, extra.winners.first()}));

        raffle.revokeLast(5);
        QCOMPARE(raffle.rounds.last().revoked, 5.0);
        QCOMPARE(statuses(raffle.rounds.last()), QStringList({"已撤销"}));
        QCOMPARE(statuses(first), QStringList({"有效", "已被重抽替换", "有效"}));
        QCOMPARE(raffle.reminderTickets(), QStringList({"003", replacement}));

        // The last live round is now the redraw at 2. Revoking it makes 002 valid again and brings
        // back its reminder, while the replacement drops out.
        raffle.revokeLast(6);
        QCOMPARE(raffle.rounds.at(2).revoked, 6.0);
        QCOMPARE(statuses(first), QStringList({"有效", "有效", "有效"}));
        QCOMPARE(raffle.reminderTickets(), QStringList({"002", "003"}));

        raffle.revokeLast(7);
        QCOMPARE(raffle.rounds.at(1).revoked, 7.0);
        // Uses the stored round, because the copy in first was taken before the revocation was
        // written.
        QCOMPARE(statuses(raffle.rounds.at(1)), QStringList({"已撤销", "已撤销", "已撤销"}));
        QCOMPARE(raffle.reminderTickets(), QStringList());
        QCOMPARE(raffle.available().size(), 10 - 1);  // only the untracked round's 010 is still taken

        raffle.revokeLast(8);
        raffle.revokeLast(9);  // nothing live is left: no change
        QCOMPARE(raffle.rounds.first().revoked, 8.0);
        QCOMPARE(raffle.rounds.at(3).revoked, 5.0);
        raffle.setPickup(first.id, "003", true);  // a revoked round takes no pickup
        QVERIFY(!raffle.rounds.at(1).pickups->count("003"));
    }

    void aMissedWinnerIsRemindedUntilAnExtraDrawNamesThem() {
        Raffle raffle;
        raffle.tickets = {"001", "002", "003"};
        const DrawRound round = raffle.draw(DrawRequest());
        const QString winner = round.winners.first();
        raffle.setPickup(round.id, winner, true);
        QCOMPARE(raffle.reminderTickets(), QStringList());
        raffle.setPickup(round.id, winner, false);
        QCOMPARE(raffle.reminderTickets(), QStringList({winner}));
        raffle.setPickup(QUuid::createUuid(), winner, true);  // an unknown round changes nothing
        raffle.setPickup(round.id, "none", true);
        // The single entry is the winner's own, so neither the unknown round nor the ticket "none"
        // left a trace.
        QCOMPARE(raffle.rounds.first().pickups->size(), 1u);
        const DrawRound extra = raffle.draw({.kind = RoundKind::extra, .source = round.id, .tickets = {winner}});
        QCOMPARE(raffle.reminderTickets(), extra.winners);
    }
};

QTEST_GUILESS_MAIN(RaffleRoundsTest)
#include "tst_raffle_rounds.moc"
