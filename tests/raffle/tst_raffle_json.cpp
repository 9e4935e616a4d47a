/*
 * Tests storing a Raffle as JSON and reading it back. toJson() and fromJson() are run against each
 * other, on a default raffle and on one with the optional fields filled, and results are compared
 * both as objects and as dumped bytes. Other tests edit the stored JSON before decoding, to show
 * which gaps are tolerated and which make decoding throw. The last tests cover the texts and the
 * equality the raffle's types offer.
 */
#include "raffle/Raffle.h"
#include "raffle/RaffleTextPart.h"

#include <QtTest>

#include <cmath>

namespace {

// A raffle that uses every optional field, with maps filled out of key order.
Raffle fullRaffle() {
    Raffle raffle;
    raffle.framing = Framing{.softMargins = false, .fit = true, .zoom = 9, .x = 0.25, .y = 1};
    raffle.textStyles = std::map<QString, RaffleTextStyle>{
        {"title", RaffleTextStyle{.color = RaffleRGB{0.1, 0.2, 0.3}, .opacity = -2, .scale = 1.5, .x = 0.1, .y = -1}},
        {"award", RaffleTextStyle{}},
    };
    raffle.ink = RaffleInk::plum;
    raffle.defaultTextColor = RaffleRGB{1, 0.5, 0};
    // The empty list has to come back as an entry of its own, not vanish.
    raffle.reservations = std::map<QString, QStringList>{{"tier:幸运奖", {"007", "003"}}, {"ABC", {}}};
    raffle.background = QUrl("file:///home/op/%E8%83%8C%E6%99%AF.jpg");
    // The repeated 003 is deliberate: reading must not tidy the roster.
    raffle.tickets = {"001", "002", "007", "003", "003"};
    raffle.rule = TicketRule{.prefix = " A",
                             .start = "0007",
                             .end = "12 ",
                             .count = "3",
                             .byCount = true,
                             .skipped = {9, 4, 12},
                             .exceptions = "14，44"};
    raffle.advanced = true;
    raffle.tier = "一等奖";
    raffle.batches = {{"幸运奖", 20}, {"一等奖", 0}, {"二等奖", -3}};
    const DrawPrize prize{.tier = "二等奖", .name = "咖啡机", .total = 0, .batch = 40};
    raffle.prizes = {prize, DrawPrize{}};
    // This id belongs to none of the prizes. Decoding accepts it, so a chosen prize has to be
    // looked up, not assumed to exist.
    raffle.chosen = QUuid::createUuid();
    // This round leaves its optional fields unset and the next one fills them, so the round trip
    // covers both forms. In the second, designated is an empty list, which is not the same as
    // unset.
    DrawRound regular;
    regular.date = 800000000.5;
    regular.label = "幸运奖";
    regular.winners = {"001", "002"};
    raffle.rounds = {
        regular,
        DrawRound{.id = QUuid::createUuid(),
                  .date = 800000100,
                  .label = prize.label(),
                  .prizeID = prize.id,
                  .winners = {"003"},
                  .kind = RoundKind::replace,
                  .source = QUuid::createUuid(),
                  .originals = QStringList{"002"},
                  .designated = QStringList{},
                  .revoked = 800000200,
                  .tracksPickup = true,
                  .pickups = std::map<QString, bool>{{"003", true}, {"001", false}}},
    };
    return raffle;
}

// The keys come in the order the object holds them, so comparing the list checks the order of
// writing as well as the names.
QStringList keysOf(const Json& object) {
    QStringList keys;
    for (const auto& [key, value] : object.items()) keys << QString::fromStdString(key);
    return keys;
}

}  // namespace

class RaffleJsonTest : public QObject {
    Q_OBJECT
  private slots:
    // Unset optional fields are left out rather than written as null.
    void defaultRaffleWritesOnlyItsRequiredKeys() {
        const Json encoded = Raffle().toJson();
        QCOMPARE(keysOf(encoded),
                 QStringList({"title", "tickets", "rule", "advanced", "tier", "batches", "prizes", "rounds"}));
        QCOMPARE(QString::fromStdString(encoded["title"]), QString("婚礼幸运抽奖"));
        QCOMPARE(QString::fromStdString(encoded["tier"]), QString("幸运奖"));
        QCOMPARE(keysOf(encoded["rule"]),
                 QStringList({"prefix", "start", "end", "count", "byCount", "skipped", "exceptions"}));
        QVERIFY(Raffle::fromJson(encoded) == Raffle());
    }

    void fullRaffleRoundTripsToTheSameBytes() {
        const Raffle raffle = fullRaffle();
        // Equality alone would not notice a change in key order or a null written for a missing
        // key; comparing the bytes does.
        const QByteArray bytes = json::dump(raffle.toJson());
        const Raffle decoded = Raffle::fromJson(json::parse(bytes));
        QVERIFY(decoded == raffle);
        QCOMPARE(json::dump(decoded.toJson()), bytes);
        // Values outside their useful range are kept as stored, not clamped.
        QCOMPARE(decoded.framing->zoom, 9.0);
        QCOMPARE(decoded.prizes.first().batch, 40);
        QCOMPARE(decoded.rule.skipped, std::set<qint64>({4, 9, 12}));
        QCOMPARE(decoded.tickets.count("003"), 2);
    }

    void mapsAndSetsAreWrittenInSortedOrder() {
        Json stored = fullRaffle().toJson();
        // The keys are stored out of order on purpose. Decoding into sorted containers puts them
        // in code point order, so equal raffles give equal bytes.
        stored["batches"] = Json::parse(R"({"幸运奖": 2, "一等奖": 1, "三等奖": 3})");
        stored["rule"]["skipped"] = Json::parse("[9, 0, 4]");
        stored["rounds"][1]["pickups"] = Json::parse(R"({"b": true, "a": false})");
        const Json rewritten = Raffle::fromJson(stored).toJson();
        QCOMPARE(keysOf(rewritten["batches"]), QStringList({"一等奖", "三等奖", "幸运奖"}));
        QCOMPARE(json::dump(rewritten["rule"]["skipped"]), QByteArray("[0,4,9]"));
        QCOMPARE(keysOf(rewritten["rounds"][1]["pickups"]), QStringList({"a", "b"}));
    }

    void optionalKeysMayBeMissingOrNull() {
        Json stored = Raffle().toJson();
        stored["framing"] = nullptr;
        stored["ink"] = nullptr;
        // An unknown key is ignored on reading and is gone after the next write.
        stored["version"] = 3;
        stored["rounds"] = Json::parse(R"([{"id": "6F1E4C1A-8D7B-4E3A-9C2B-0A1B2C3D4E5F", "date": 1,
                                            "label": "幸运奖", "winners": ["001"], "kind": null}])");
        const Raffle decoded = Raffle::fromJson(stored);
        QVERIFY(!decoded.framing && !decoded.ink && !decoded.textStyles);
        // The kind stays unset and action() supplies regular on reading, so writing the raffle
        // again does not add a kind the record never had.
        QVERIFY(!decoded.rounds.first().kind);
        QVERIFY(decoded.rounds.first().action() == RoundKind::regular);
        const Json rewritten = decoded.toJson();
        QVERIFY(!rewritten.contains("version") && !rewritten.contains("framing"));
        QVERIFY(!rewritten["rounds"][0].contains("kind"));
    }

    // Each row damages one place in the full raffle. Optional fields may be absent, but one that
    // is present must be complete and of the right type.
    void malformedRecordsFailTheWholeRaffle_data() {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QByteArray>("replacement");  // empty: remove the key
        QTest::newRow("rounds missing") << "/rounds" << QByteArray();
        QTest::newRow("tickets null") << "/tickets" << QByteArray("null");
        QTest::newRow("rule without start") << "/rule/start" << QByteArray();
        // The trailing space makes the text differ from the known kind: it is matched exactly, not
        // trimmed. The first round has no kind, so this row adds the key.
        QTest::newRow("unknown round kind") << "/rounds/0/kind" << QByteArray(R"("开奖 ")");
        QTest::newRow("unknown ink") << "/ink" << QByteArray(R"("honey")");
        QTest::newRow("prize total as text") << "/prizes/0/total" << QByteArray(R"("1")");
        // A fraction is refused, not rounded to a whole number.
        QTest::newRow("fractional batch") << "/batches/幸运奖" << QByteArray("1.5");
        QTest::newRow("pickup as number") << "/rounds/1/pickups/003" << QByteArray("1");
        // Ids are accepted without braces, as in the round of the test above; this spelling is
        // not.
        QTest::newRow("lower-case braces uuid")
            << "/chosen" << QByteArray(R"("{6f1e4c1a-8d7b-4e3a-9c2b-0a1b2c3d4e5f}")");
        QTest::newRow("style without opacity") << "/textStyles/award/opacity" << QByteArray();
        QTest::newRow("colour without blue") << "/defaultTextColor/blue" << QByteArray();
        QTest::newRow("winner as number") << "/rounds/0/winners/0" << QByteArray("1");
    }

    void malformedRecordsFailTheWholeRaffle() {
        QFETCH(QString, pointer);
        QFETCH(QByteArray, replacement);
        Json stored = fullRaffle().toJson();
        const Json::json_pointer at(pointer.toStdString());
        // An empty replacement removes the key through its parent object, while the text null
        // keeps the key with a null value.
        if (replacement.isEmpty())
            stored[at.parent_pointer()].erase(at.back());
        else
            stored[at] = Json::parse(replacement.toStdString());
        QVERIFY_THROWS_EXCEPTION(JsonDecodingError, Raffle::fromJson(stored));
    }

    // JSON has no form for NaN or infinity, so toJson() throws instead of writing a value that
    // could not be read back.
    void nonFiniteNumbersFailTheEncoding() {
        Raffle raffle;
        raffle.framing = Framing();
        raffle.framing->zoom = std::nan("");
        QVERIFY_THROWS_EXCEPTION(JsonEncodingError, raffle.toJson());
        // Starting afresh clears the NaN, so the second exception can come only from the scale.
        raffle = Raffle();
        RaffleTextStyle style;
        style.scale = INFINITY;
        raffle.textStyles = std::map<QString, RaffleTextStyle>{{"title", style}};
        QVERIFY_THROWS_EXCEPTION(JsonEncodingError, raffle.toJson());
    }

    void derivedTexts() {
        Raffle raffle;
        raffle.title = "   ";
        QCOMPARE(raffle.screenTitle(), QString("婚礼幸运抽奖"));
        // The ideographic space U+3000 counts as blank too.
        raffle.title = "\u3000\n";
        QCOMPARE(raffle.screenTitle(), QString("婚礼幸运抽奖"));
        // Trimming only decides whether the title is blank; a real title keeps its spaces.
        raffle.title = " 小林 ";
        QCOMPARE(raffle.screenTitle(), QString(" 小林 "));

        DrawPrize prize;
        QCOMPARE(prize.label(), QString("一等奖"));
        // Unlike the title, a name made of spaces counts as a name, and only an empty one leaves
        // the tier alone.
        prize.name = "  ";
        QCOMPARE(prize.label(), QString("一等奖 ·   "));
        QCOMPARE(label(RaffleTextPart::reminders), QString("待领奖栏"));
    }

    // The record has no softMargins key and still equals the default, while an explicit false does
    // not. A missing key must therefore not be read as false.
    void framingEquality() {
        QVERIFY(Framing{} == Framing::fromJson(Json::parse(R"({"fit": false, "zoom": 1, "x": 0.5, "y": 0.5})")));
        Framing withoutSoftMargins;
        withoutSoftMargins.softMargins = false;
        QVERIFY(!(Framing{} == withoutSoftMargins));
    }
};

QTEST_GUILESS_MAIN(RaffleJsonTest)
#include "tst_raffle_json.moc"
