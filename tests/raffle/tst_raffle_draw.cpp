/*
 * Tests how a Raffle plans, draws and refuses rounds: round size, prize units, designated numbers,
 * redraws and extra draws. A DrawRequest goes to plan(), which shows the count and pool, or to
 * draw(), which also appends the new round to rounds; a refusal arrives as a DrawError whose
 * reason the tests compare. What is free is worked out from the stored rounds, so tests set up a
 * situation by storing rounds first. Where the exact winner matters, the test either leaves a
 * single free number or passes a ScriptedRandom.
 */
#include "ScriptedRandom.h"
#include "raffle/DrawError.h"
#include "raffle/Raffle.h"
#include "raffle/TicketText.h"

#include <QtTest>

namespace {

// Numbers run from 001 without gaps, so roster(19).mid(6) is the thirteen numbers 007 to 019.
QStringList roster(int count) {
    QStringList tickets;
    for (int number = 1; number <= count; ++number) tickets << ticketText({}, number);
    return tickets;
}

// Kind, prize and pickup tracking stay unset, unlike in a round made by draw(). Tests that need
// them set them afterwards.
DrawRound storedRound(const QString& label, const QStringList& winners) {
    DrawRound round;
    round.label = label;
    round.winners = winners;
    return round;
}

// The source is linked by its id and the prize is carried over, as the raffle finds replaced and
// supplemented winners through source and originals.
DrawRound followUp(RoundKind kind, const DrawRound& source, const QStringList& originals, const QStringList& winners) {
    DrawRound round = storedRound(source.label, winners);
    round.prizeID = source.prizeID;
    round.kind = kind;
    round.source = source.id;
    round.originals = originals;
    round.tracksPickup = true;
    return round;
}

// An empty result means the operation went through. Only DrawError is caught, so another exception
// still fails the test instead of passing as a refusal.
QString refusalOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const DrawError& refusal) {
        return refusal.reason();
    }
    return {};
}

const QString notValid = "请选择同一轮中仍有效的中奖号码。";
const QString tooMany = "每轮最多抽取 12 份。";
const QString handled = "已领取、已重抽或已补抽的号码不能再次处理。";
const QString unchecked = "请先核对原轮次的领取状态。";
const QString noPrize = "找不到本轮对应的奖品。";
const QString shortage = "可抽号码或奖品余量不足，请减少选中的号码。";
const QString nothingLeft = "当前奖项没有可用号码或剩余份数。";

// Rounds of a simple-mode raffle over 001..020 for redraws and extra draws.
struct History {
    Raffle raffle;
    // The raffle holds copies of these rounds. The members are kept for their ids; changing one
    // after construction does not change the raffle.
    DrawRound first, redraw, extra, oversized, revoked, lostPrize;

    History() {
        // Of the twenty numbers, 001 to 004 are held by the first round, 005 and 006 by the
        // follow-ups and 007 to 019 by the oversized round. Only 020 is free, because its round is
        // revoked. A follow-up for one ticket can therefore succeed, with a known winner, and one
        // for two tickets cannot.
        raffle.tickets = roster(20);
        first = storedRound("幸运奖", {"001", "002", "003", "004"});
        first.tracksPickup = true;
        // 004 is picked up; 001 has no entry and can still be handled.
        first.pickups = std::map<QString, bool>{{"004", true}};
        // 003 is replaced and so no longer a valid winner of the first round.
        redraw = followUp(RoundKind::replace, first, {"003"}, {"005"});
        // 002 stays a valid winner but has had its extra draw, which gives a different refusal
        // from that of 003.
        extra = followUp(RoundKind::extra, first, {"002"}, {"006"});
        oversized = storedRound("一等奖", roster(19).mid(6));  // 007..019, stored before the limit of 12
        revoked = storedRound("幸运奖", {"020"});
        revoked.revoked = 1;
        lostPrize = storedRound("二等奖 · 相机", {"X1"});
        // The raffle has no prizes, so this id leads nowhere. X1 is not on the roster either and
        // takes no number from the pool.
        lostPrize.prizeID = QUuid::createUuid();
        lostPrize.tracksPickup = true;
        raffle.rounds = {first, redraw, extra, oversized, revoked, lostPrize};
    }
};

}  // namespace

class RaffleDrawTest : public QObject {
    Q_OBJECT
  private slots:
    void regularRoundSize_data() {
        QTest::addColumn<int>("rosterSize");
        QTest::addColumn<int>("alreadyWon");
        QTest::addColumn<int>("batchEntry");  // -1: the tier has no entry
        QTest::addColumn<int>("winners");     // 0: refused
        QTest::newRow("3 free, 5 per round") << 5 << 2 << 5 << 3;
        QTest::newRow("nothing free") << 3 << 3 << 5 << 0;
        QTest::newRow("empty roster") << 0 << 0 << 5 << 0;
        QTest::newRow("tier without an entry") << 10 << 0 << -1 << 1;
        QTest::newRow("20 capped at 12") << 30 << 0 << 20 << 12;
        // A stored 0 is taken as it is and refuses the draw; only a missing entry falls back to
        // one winner.
        QTest::newRow("stored 0") << 10 << 0 << 0 << 0;
        QTest::newRow("stored negative") << 10 << 0 << -3 << 0;
    }
    // The size is the smallest of the free numbers, the tier's entry and the limit of 12: with 5
    // tickets, 2 already won and an entry of 5, three are drawn.
    void regularRoundSize() {
        QFETCH(int, rosterSize);
        QFETCH(int, alreadyWon);
        QFETCH(int, batchEntry);
        QFETCH(int, winners);
        Raffle raffle;
        raffle.tickets = roster(rosterSize);
        // The earlier winners are the first numbers of the roster, so the check below can tell
        // them from the free ones.
        if (alreadyWon > 0) raffle.rounds << storedRound("幸运奖", raffle.tickets.first(alreadyWon));
        if (batchEntry != -1) raffle.batches["幸运奖"] = batchEntry;
        if (winners == 0) {
            QCOMPARE(refusalOf([&] { raffle.draw(DrawRequest()); }), nothingLeft);
            // A refused draw must not leave a round behind.
            QCOMPARE(raffle.rounds.size(), alreadyWon > 0 ? 1 : 0);
            return;
        }
        const DrawRound round = raffle.draw(DrawRequest());
        QCOMPARE(round.winners.size(), winners);
        // A set as large as the list proves that no number won twice.
        QCOMPARE(QSet<QString>(round.winners.begin(), round.winners.end()).size(), winners);
        for (const QString& winner : round.winners) QVERIFY(!raffle.tickets.first(alreadyWon).contains(winner));
        QCOMPARE(raffle.rounds.last(), round);
        // A regular round writes its kind and empty lists, and tracks pickups.
        QCOMPARE(round.kind, RoundKind::regular);
        QCOMPARE(round.originals, QStringList());
        QCOMPARE(round.designated, QStringList());
        QCOMPARE(round.tracksPickup, true);
        QVERIFY(!round.source && !round.revoked && !round.pickups && !round.prizeID);
        QCOMPARE(round.label, QString("幸运奖"));
    }

    // Both the batch and the units left limit a round: of 5 units in batches of 4, the first round
    // takes 4 and the next can take only 1.
    void advancedModeCountsRemainingUnits() {
        Raffle raffle;
        raffle.advanced = true;
        raffle.tickets = roster(20);
        QCOMPARE(raffle.label(), QString("请选择奖品"));
        // With no prize chosen the key is built from the placeholder label, so it matches no real
        // prize.
        QCOMPARE(raffle.awardKey(), QString("tier:请选择奖品"));
        QCOMPARE(refusalOf([&] { raffle.plan(DrawRequest()); }), nothingLeft);

        const DrawPrize prize{.id = QUuid::createUuid(), .tier = "一等奖", .name = "相机", .total = 5, .batch = 4};
        raffle.prizes = {prize};
        raffle.chosen = prize.id;
        // A prize is keyed by its id in upper case without braces. Reservations are stored under
        // this key, so another spelling would lose them.
        QCOMPARE(raffle.awardKey(), prize.id.toString(QUuid::WithoutBraces).toUpper());
        const DrawRound first = raffle.draw(DrawRequest());
        QCOMPARE(first.winners.size(), 4);
        QCOMPARE(first.label, QString("一等奖 · 相机"));
        QCOMPARE(first.prizeID, prize.id);
        QCOMPARE(raffle.remaining(prize), 1);
        QCOMPARE(raffle.plan(DrawRequest()).count, 1);
        // Revoking gives the 4 units back, so a full batch can be planned again.
        raffle.revokeLast();
        QCOMPARE(raffle.plan(DrawRequest()).count, 4);

        // These two rounds take 4 and then 1, which uses up the prize.
        raffle.draw(DrawRequest());
        raffle.draw(DrawRequest());
        QCOMPARE(raffle.quota(), 0);
        QCOMPARE(refusalOf([&] { raffle.plan(DrawRequest()); }), nothingLeft);
    }

    void designatedNumbersWinFirstInStoredOrder() {
        Raffle raffle;
        raffle.tickets = roster(10);
        // The batch has no entry, so each draw gives one winner: 009 first, then 003. The order is
        // that of the list, not of the numbers.
        raffle.reservations = std::map<QString, QStringList>{{"tier:幸运奖", {"009", "003", "009"}}};
        DrawRound round = raffle.draw(DrawRequest());
        QCOMPARE(round.winners, QStringList({"009"}));
        QCOMPARE(round.designated, QStringList({"009"}));
        round = raffle.draw(DrawRequest());
        QCOMPARE(round.winners, QStringList({"003"}));

        // Booked designated numbers are skipped silently; a repeated one wins only once.
        raffle.batches["幸运奖"] = 3;
        round = raffle.draw(DrawRequest());
        QCOMPARE(round.designated, QStringList());
        QCOMPARE(round.winners.size(), 3);
        QVERIFY(!round.winners.contains("009") && !round.winners.contains("003"));

        Raffle again;
        again.tickets = roster(10);
        again.batches["幸运奖"] = 3;
        // Three places: 005 and 002 fill the first two, the repeat of 005 is dropped, and the
        // third is drawn at random from the rest.
        again.reservations = std::map<QString, QStringList>{{"tier:幸运奖", {"005", "005", "002"}}};
        round = again.draw(DrawRequest());
        QCOMPARE(round.winners.first(2), QStringList({"005", "002"}));
        QCOMPARE(round.designated, QStringList({"005", "002"}));
        QCOMPARE(QSet<QString>(round.winners.begin(), round.winners.end()).size(), 3);
    }

    // A number designated for one prize is withheld from the others, both when designating and
    // when drawing at random. The reservations are kept per award key, so switching the chosen
    // prize switches the list that designate() writes.
    void designationsBelongToOneAward() {
        Raffle raffle;
        raffle.advanced = true;
        raffle.tickets = roster(3);
        QCOMPARE(refusalOf([&] { raffle.designate({"001"}); }), QString("请先选择具体奖品。"));
        const DrawPrize a{.id = QUuid::createUuid(), .tier = "一等奖", .name = "", .total = 2, .batch = 3};
        const DrawPrize b{.id = QUuid::createUuid(), .tier = "二等奖", .name = "", .total = 3, .batch = 3};
        raffle.prizes = {a, b};
        raffle.chosen = a.id;
        // All three numbers are free, so only the prize's total of 2 stands in the way.
        QCOMPARE(refusalOf([&] {
                     raffle.designate({"001", "002", "003"});
                 }),
                 QString("指定号码数量超过该奖品的剩余份数。"));
        // 004 is not on the roster of three; it gets the same reason as a number already taken.
        QCOMPARE(refusalOf([&] { raffle.designate({"004"}); }), QString("部分号码已中奖或已被其他奖项指定。"));
        // The list is given as 003, 001 and stored as 001, 003, so the order of the call does not
        // decide the order of winning.
        raffle.designate({"003", "001"});
        QCOMPARE(raffle.reservations->at(raffle.awardKey()), QStringList({"001", "003"}));

        raffle.chosen = b.id;
        QCOMPARE(refusalOf([&] { raffle.designate({"001"}); }), QString("部分号码已中奖或已被其他奖项指定。"));
        QCOMPARE(raffle.candidates(raffle.awardKey()), QStringList({"002"}));
        // The batch allows 3 winners, but 002 is the only candidate left for prize B.
        const DrawRound round = raffle.draw(DrawRequest());
        QCOMPARE(round.winners, QStringList({"002"}));  // 001 and 003 wait for prize A, even at random
        // An empty designation is stored as an empty list under the key, not removed, so there are
        // two entries afterwards.
        raffle.designate({});
        QCOMPARE(raffle.reservations->size(), 2u);
        QCOMPARE(raffle.reservations->at(raffle.awardKey()), QStringList());
    }

    // Several rows break more than one rule and so fix the order of the checks: the tickets'
    // validity comes before the limit.
    void followUpRefusals_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("source");  // a round of History, "none" or "unknown"
        QTest::addColumn<QStringList>("tickets");
        QTest::addColumn<QString>("reason");  // empty: accepted
        const int replace = int(RoundKind::replace), extra = int(RoundKind::extra);
        QTest::newRow("no source") << replace << "none" << QStringList{"001"} << notValid;
        QTest::newRow("unknown source") << replace << "unknown" << QStringList{"001"} << notValid;
        QTest::newRow("no tickets") << replace << "first" << QStringList{} << notValid;
        QTest::newRow("a ticket twice") << replace << "first" << QStringList{"001", "001"} << notValid;
        QTest::newRow("another round's winner") << replace << "first" << QStringList{"007"} << notValid;
        QTest::newRow("already replaced") << replace << "first" << QStringList{"003"} << notValid;
        QTest::newRow("revoked source") << replace << "revoked" << QStringList{"020"} << notValid;
        // These are also 13 tickets, 007 to 018 and 001, but 001 is not a winner of that round,
        // and this is reported first.
        QTest::newRow("invalid ticket before the limit")
            << replace << "oversized" << (roster(18).mid(6) << "001") << notValid;
        QTest::newRow("13 tickets") << replace << "oversized" << roster(19).mid(6) << tooMany;
        // One handled ticket refuses the whole request; 001 alone would be accepted.
        QTest::newRow("picked up") << replace << "first" << QStringList{"001", "004"} << handled;
        QTest::newRow("redraw of a supplemented winner") << replace << "first" << QStringList{"002"} << handled;
        QTest::newRow("extra draw of a supplemented winner") << extra << "first" << QStringList{"002"} << handled;
        // The oversized round does not track pickups. An extra draw needs that record, while a
        // redraw of the same round gets past this check, as the row with the small pool shows.
        QTest::newRow("pickups never checked") << extra << "oversized" << QStringList{"007"} << unchecked;
        QTest::newRow("prize gone") << extra << "lostPrize" << QStringList{"X1"} << noPrize;
        // A redraw spends no new unit, so it does not need the prize to exist.
        QTest::newRow("redraw without the prize") << replace << "lostPrize" << QStringList{"X1"} << "";
        // Two tickets need two new numbers, and only 020 is free.
        QTest::newRow("pool too small") << replace << "oversized" << QStringList{"007", "008"} << shortage;
        QTest::newRow("accepted redraw") << replace << "first" << QStringList{"001"} << "";
        QTest::newRow("accepted extra draw") << extra << "first" << QStringList{"001"} << "";
    }
    void followUpRefusals() {
        QFETCH(int, kind);
        QFETCH(QString, source);
        QFETCH(QStringList, tickets);
        QFETCH(QString, reason);
        History history;
        // Rows name a round by text, and the id is looked up in the History built for this row.
        const QHash<QString, QUuid> ids{{"first", history.first.id},
                                        {"oversized", history.oversized.id},
                                        {"revoked", history.revoked.id},
                                        {"lostPrize", history.lostPrize.id},
                                        {"unknown", QUuid::createUuid()}};
        const DrawRequest request{.kind = RoundKind(kind),
                                  .source = source == "none" ? std::nullopt : std::optional(ids.value(source)),
                                  .tickets = tickets};
        // The copy shows that a refusal leaves the whole raffle as it was, not just its list of
        // rounds.
        const Raffle before = history.raffle;
        QCOMPARE(refusalOf([&] { history.raffle.draw(request); }), reason);
        if (!reason.isEmpty()) {
            QVERIFY(history.raffle == before);
            return;
        }
        const DrawRound round = history.raffle.rounds.last();
        QCOMPARE(round.winners, QStringList({"020"}));  // the one number nobody holds
        QCOMPARE(round.originals, tickets);
        QCOMPARE(round.source, request.source);
        QCOMPARE(round.kind, RoundKind(kind));
        QCOMPARE(round.tracksPickup, true);
    }

    void extraDrawAcceptedOncePickupIsRecordedAsMissed() {
        History history;
        const DrawRequest request{.kind = RoundKind::extra, .source = history.oversized.id, .tickets = {"007"}};
        QCOMPARE(refusalOf([&] { history.raffle.plan(request); }), unchecked);
        // Recording false differs from having no record: it states that 007 was checked and not
        // picked up, which is what the extra draw waits for.
        history.raffle.setPickup(history.oversized.id, "007", false);
        QCOMPARE(history.raffle.plan(request).count, 1);
        QCOMPARE(history.raffle.plan(request).label, QString("一等奖"));
    }

    void redrawIsUnlimitedButExtraDrawSpendsPrizeUnits() {
        Raffle raffle;
        raffle.advanced = true;
        raffle.tickets = roster(10);
        const DrawPrize prize{.id = QUuid::createUuid(), .tier = "一等奖", .name = "", .total = 2, .batch = 2};
        raffle.prizes = {prize};
        raffle.chosen = prize.id;
        const DrawRound first = raffle.draw(DrawRequest());
        QCOMPARE(raffle.remaining(prize), 0);
        // The second winner is recorded as missed, so the refusal at the end is about the units
        // and not about the pickup.
        raffle.setPickup(first.id, first.winners.at(1), false);
        const DrawRound redraw =
            raffle.draw(DrawRequest{.kind = RoundKind::replace, .source = first.id, .tickets = {first.winners.at(0)}});
        QCOMPARE(redraw.prizeID, prize.id);
        QCOMPARE(raffle.remaining(prize), 0);  // the new winner takes the replaced winner's unit
        // Seven numbers are still free, but both units are taken, and an extra draw needs a unit
        // of its own.
        QCOMPARE(refusalOf([&] {
                     raffle.plan(
                         DrawRequest{.kind = RoundKind::extra, .source = first.id, .tickets = {first.winners.at(1)}});
                 }),
                 shortage);
    }

    // Four numbers and two winners leave exactly two redraws, after which nothing is available.
    void redrawAvoidsEveryBookedNumber() {
        Raffle raffle;
        raffle.tickets = roster(4);
        raffle.rounds << storedRound("幸运奖", {"001", "002"});
        raffle.rounds.first().tracksPickup = true;
        const QUuid source = raffle.rounds.first().id;
        const DrawRequest request{.kind = RoundKind::replace, .source = source, .tickets = {"002"}};
        QCOMPARE(raffle.plan(request).pool, QStringList({"003", "004"}));
        raffle.draw(request);
        // The replaced 002 stays booked: a second redraw, of 001, can only give the last free number.
        const QString first = raffle.rounds.last().winners.first();
        const DrawRound second =
            raffle.draw(DrawRequest{.kind = RoundKind::replace, .source = source, .tickets = {"001"}});
        QCOMPARE(second.winners, QStringList({first == "003" ? "004" : "003"}));
        // Both winners of the first round are replaced, so none of them is active, yet their
        // numbers stay booked.
        QCOMPARE(raffle.active(raffle.rounds.first()), QStringList());
        QCOMPARE(raffle.available(), QStringList());
    }

    void aRepeatedRosterNumberHasOneChance() {
        // A roster read from storage may hold a number several times.
        Raffle raffle;
        raffle.tickets = {"001", "001", "001", "002", "001"};
        raffle.batches["幸运奖"] = 5;
        QCOMPARE(raffle.available(), QStringList({"001", "002"}));
        const DrawPlan plan = raffle.plan(DrawRequest());
        QCOMPARE(plan.pool, QStringList({"001", "002"}));
        QCOMPARE(plan.count, 2);
        // Each script picks one position of the pool: both numbers must come up once.
        QSet<QString> firstWinners;
        // A pick of 0 puts 001 first and a pick of 1 puts 002 first. One word is enough, as the
        // last remaining number takes no draw. If the repeats stayed in the pool, both picks would
        // hit 001.
        for (quint64 pick : {0, 1}) {
            Raffle copy = raffle;
            ScriptedRandom random({pick});
            const DrawRound round = copy.draw(DrawRequest(), random);
            QCOMPARE(round.winners.size(), 2);
            QVERIFY(round.winners.contains("001") && round.winners.contains("002"));
            firstWinners.insert(round.winners.first());
        }
        QCOMPARE(firstWinners.size(), 2);
        raffle.draw(DrawRequest());
        QCOMPARE(raffle.tickets.size(), 5);  // the stored roster is kept as it is
    }

    void winnersFollowTheScriptedShuffle() {
        Raffle raffle;
        raffle.tickets = roster(5);
        raffle.batches["幸运奖"] = 2;
        raffle.reservations = std::map<QString, QStringList>{{"tier:幸运奖", {"004"}}};
        // Pool without the designated 004: 001 002 003 005; the one random pick is position 3.
        ScriptedRandom random({3});
        const DrawRound round = raffle.draw(DrawRequest(), random);
        QCOMPARE(round.winners, QStringList({"004", "005"}));
        // The designated winner uses no random word, so the script's single word goes to the
        // second place.
        QCOMPARE(random.used(), 1);
    }
};

QTEST_GUILESS_MAIN(RaffleDrawTest)
#include "tst_raffle_draw.moc"
