/*
 * Checks raffle export to CSV, from the quoting of one field up to the bytes of a whole file. The
 * field rows call csvField directly, while the other tests build a Raffle in memory and compare
 * csv() as UTF-8 with the byte order mark included. Times in the expected text depend on the time
 * zone that initTestCase sets before the tests run.
 */
#include "raffle/CsvField.h"
#include "raffle/Raffle.h"

#include <QtTest>

#include <ctime>

class RaffleCsvTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        // The export uses the system's time zone; pin one eight hours east of UTC.
        qputenv("TZ", "CST-8");
        // POSIX counts offsets west of UTC as positive, so -8 means east. The C library rereads TZ
        // here.
        tzset();
    }

    void fieldsAreQuotedAndFormulasDefused_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "幸运奖"
                               << "\"幸运奖\"";
        QTest::newRow("empty") << ""
                               << "\"\"";
        QTest::newRow("equals") << "=SUM(A1)"
                                << "\"'=SUM(A1)\"";
        QTest::newRow("plus") << "+86"
                              << "\"'+86\"";
        QTest::newRow("minus") << "-1"
                               << "\"'-1\"";
        QTest::newRow("at sign") << "@cmd"
                                 << "\"'@cmd\"";
        QTest::newRow("tab") << "\tx"
                             << "\"'\tx\"";
        QTest::newRow("line feed") << "\nx"
                                   << "\"'\nx\"";
        // One apostrophe guards the field, and the line break itself stays inside the quotes.
        QTest::newRow("carriage return and line feed") << "\r\nx"
                                                       << "\"'\r\nx\"";
        QTest::newRow("formula sign inside") << "a=b"
                                             << "\"a=b\"";
        QTest::newRow("double quotes") << "大\"奖\""
                                       << "\"大\"\"奖\"\"\"";
        // The apostrophe goes in front of the formula sign, and the inner quotes are doubled as
        // usual.
        QTest::newRow("formula with quotes") << "=\"x\""
                                             << "\"'=\"\"x\"\"\"";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
    }
    void fieldsAreQuotedAndFormulasDefused() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(csvField(text), field);
    }

    // The header has no line break after it: breaks stand between lines, so the last line never
    // ends in one.
    void noRoundsGiveTheMarkAndHeaderAlone() {
        QCOMPARE(Raffle().csv().toUtf8(), QByteArray("\xEF\xBB\xBF"
                                                     "轮次,开奖时间,奖项及奖品,中奖号码,开奖方式,号码来源,状态,"
                                                     "关联轮次,对应原号,领取状态"));
    }

    void everyWinnerOfEveryRoundIsOneLine() {
        Raffle raffle;
        DrawRound first;
        first.date = 0;
        first.label = "=一等奖 · \"相机\"";
        first.winners = {"001", "002"};
        first.designated = QStringList{"002"};
        first.tracksPickup = true;
        // Only 001 has an entry. 002 has none, but the round tracks pickups, so it reads as not
        // picked up rather than unregistered.
        first.pickups = std::map<QString, bool>{{"001", true}};
        DrawRound redraw;
        // Dates are seconds since 2001-01-01 UTC: 3661.75 is 01:01:01.75, shown as 09:01:01 local
        // time with the fraction dropped.
        redraw.date = 3661.75;
        redraw.label = first.label;
        redraw.winners = {"-7", "003"};
        redraw.kind = RoundKind::replace;
        redraw.source = first.id;
        // Originals pair with winners by position: -7 stands for 002, and 003 has no partner and
        // leaves that column empty.
        redraw.originals = QStringList{"002"};
        // A round without winners writes no line but keeps its number, so the next round is 4.
        DrawRound empty;
        empty.label = "空";
        DrawRound revoked;
        revoked.date = 86400;
        revoked.label = "幸运奖";
        revoked.winners = {"004"};
        revoked.kind = RoundKind::extra;
        // No round has this id, so the related round column stays empty.
        revoked.source = QUuid::createUuid();
        revoked.revoked = 86500;
        raffle.rounds = {first, redraw, empty, revoked};

        const QByteArray expected =
            "\xEF\xBB\xBF"
            "轮次,开奖时间,奖项及奖品,中奖号码,开奖方式,号码来源,状态,关联轮次,对应原号,领取状态\r\n"
            "\"1\",\"2001-01-01 08:00:00\",\"'=一等奖 · \"\"相机\"\"\",\"001\",\"开奖\",\"随机\",\"有效\",\"\",\"\","
            "\"已领取\"\r\n"
            "\"1\",\"2001-01-01 08:00:00\",\"'=一等奖 · \"\"相机\"\"\",\"002\",\"开奖\",\"指定\",\"已被重抽替换\","
            "\"\",\"\",\"未领取\"\r\n"
            "\"2\",\"2001-01-01 09:01:01\",\"'=一等奖 · \"\"相机\"\"\",\"'-7\",\"重抽\",\"随机\",\"有效\",\"1\","
            "\"002\",\"未登记\"\r\n"
            "\"2\",\"2001-01-01 09:01:01\",\"'=一等奖 · \"\"相机\"\"\",\"003\",\"重抽\",\"随机\",\"有效\",\"1\","
            "\"\",\"未登记\"\r\n"
            "\"4\",\"2001-01-02 08:00:00\",\"幸运奖\",\"004\",\"补抽\",\"随机\",\"已撤销\",\"\",\"\",\"未登记\"";
        QCOMPARE(raffle.csv().toUtf8(), expected);
    }
};

QTEST_GUILESS_MAIN(RaffleCsvTest)
#include "tst_raffle_csv.moc"
