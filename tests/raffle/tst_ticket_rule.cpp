/*
 * Checks how ticket numbers are read, generated from a TicketRule and added to a raffle's roster.
 * Most cases are table rows, where an expected refusal is given by the exact reason text of the
 * DrawError. Generation is also compared with a slow reference that looks at every number, so a
 * shortcut past excluded numbers can't change the result unnoticed. The limit of 50000 is tested
 * on both sides, for one generation and for a whole roster.
 */
#include "raffle/DrawError.h"
#include "raffle/Raffle.h"
#include "raffle/TicketRule.h"
#include "raffle/TicketText.h"

#include <QtTest>

namespace {

// An empty text gives an empty set, which excludes nothing.
std::set<qint64> digitsOf(const QString& text) {
    std::set<qint64> digits;
    for (const QChar digit : text) digits.insert(digit.digitValue());
    return digits;
}

// The rule read the slow way: every number of the range tested digit by digit.
QStringList everyNumberChecked(qint64 first, qint64 last, const std::set<qint64>& skipped, const QSet<qint64>& kept) {
    QStringList tickets;
    for (qint64 number = first; number <= last; ++number) {
        bool excluded = false;
        // Digits come from the unpadded number. With 0 skipped, 7 stays although its ticket reads
        // 007, while 10 and 0 itself are dropped.
        for (const QChar digit : QString::number(number)) excluded = excluded || skipped.count(digit.digitValue());
        if (!excluded || kept.contains(number)) tickets << ticketText({}, number);
    }
    return tickets;
}

QStringList numbered(const QString& prefix, qint64 first, qint64 last) {
    QStringList tickets;
    for (qint64 number = first; number <= last; ++number) tickets << ticketText(prefix, number);
    return tickets;
}

}  // namespace

class TicketRuleTest : public QObject {
    Q_OBJECT
  private slots:
    // Where reads is false the value column is only a filler and is not compared.
    void wholeNumbersAreReadStrictly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<qint64>("value");
        QTest::newRow("leading zeros") << "0007" << true << qint64(7);
        QTest::newRow("plus") << "+5" << true << qint64(5);
        QTest::newRow("minus zero") << "-0" << true << qint64(0);
        QTest::newRow("most negative") << "-9223372036854775808" << true << std::numeric_limits<qint64>::min();
        QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
        // One more than the largest qint64, so it must be refused instead of wrapping round to a
        // negative number.
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << false << qint64(0);
        QTest::newRow("trailing space") << "12 " << false << qint64(0);
        QTest::newRow("leading space") << " 12" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
        // QChar gives this character the digit value 1, so the refusal shows that the parser wants
        // ASCII digits.
        QTest::newRow("full-width digit") << "１" << false << qint64(0);
        QTest::newRow("letter") << "13a" << false << qint64(0);
    }
    void wholeNumbersAreReadStrictly() {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(qint64, value);
        const std::optional<qint64> read = parseWholeNumber(text);
        QCOMPARE(read.has_value(), reads);
        if (reads) QCOMPARE(*read, value);
    }

    // An empty error means that the rule must succeed. The head and tail columns hold only the
    // tickets to compare at each end, and an empty list leaves that end unchecked.
    void generation_data() {
        QTest::addColumn<TicketRule>("rule");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("head");
        QTest::addColumn<QStringList>("tail");
        const auto range = [](QString start, QString end) {
            TicketRule rule;
            rule.start = start;
            rule.end = end;
            return rule;
        };
        const auto counted = [](QString start, QString count) {
            TicketRule rule;
            rule.start = start;
            rule.count = count;
            rule.byCount = true;
            return rule;
        };
        const auto skipping = [](TicketRule rule, QString digits, QString exceptions = {}) {
            rule.skipped = digitsOf(digits);
            rule.exceptions = exceptions;
            return rule;
        };
        const QStringList none;

        // Numbers are padded to three digits, so 1 reads 001 and 100 needs no padding. Longer
        // numbers keep their full width, as 1234 does below.
        QTest::newRow("default rule") << TicketRule() << "" << 100 << QStringList{"001", "002"}
                                      << QStringList{"099", "100"};
        QTest::newRow("from zero by count") << counted("0", "3") << "" << 3 << QStringList{"000", "001", "002"} << none;
        QTest::newRow("four digits") << range("1234", "1235") << "" << 2 << QStringList{"1234", "1235"} << none;
        QTest::newRow("start equals end") << range("5", "5") << "" << 1 << QStringList{"005"} << none;
        QTest::newRow("plus sign") << range("+5", "6") << "" << 2 << QStringList{"005", "006"} << none;
        TicketRule prefixed = counted("1", "2");
        // Blanks around the prefix are removed, including the ideographic space U+3000, and a
        // hyphen joins it to the number.
        prefixed.prefix = "  A\u3000";
        QTest::newRow("prefix trimmed") << prefixed << "" << 2 << QStringList{"A-001", "A-002"} << none;
        // Of the 50 numbers, 4, 14, 24 and 34 go as well as the ten from 40 to 49, which leaves 50
        // - 14 = 36.
        QTest::newRow("4 excluded") << skipping(range("1", "50"), "4") << "" << 36
                                    << QStringList{"001", "002", "003", "005"} << QStringList{"038", "039", "050"};
        // Keeping 14 and 44 gives 36 + 2 = 38. The 70 lies outside the range and adds nothing, and
        // 44 takes its place in number order between 039 and 050.
        QTest::newRow("4 excluded, 14 and 44 kept")
            << skipping(range("1", "50"), "4", "14 44, 70") << "" << 38 << QStringList{"001", "002", "003", "005"}
            << QStringList{"039", "044", "050"};
        // From 1 to 399 there are 4 * 9 * 9 - 1 = 323 numbers without a 4. Adding 500 and the kept
        // 425 gives 325.
        QTest::newRow("4 excluded, 425 kept") << skipping(range("1", "500"), "4", "425") << "" << 325 << none
                                              << QStringList{"397", "398", "399", "425", "500"};
        QTest::newRow("0 excluded looks past the padding")
            << skipping(range("7", "11"), "0") << "" << 4 << QStringList{"007", "008", "009", "011"} << none;
        // Without exceptions only 20 would remain, since 10 to 19 all contain a 1. The four kept
        // numbers make it 5.
        QTest::newRow("full-width separators") << skipping(range("10", "20"), "1", "12，13、14；15") << "" << 5
                                               << QStringList{"012", "013", "014", "015", "020"} << none;
        // Everything from 40000000 to 49999999 starts with a 4, so the first match lies ten
        // million numbers further on.
        QTest::newRow("a block jump") << skipping(counted("40000000", "1"), "4") << "" << 1 << QStringList{"50000000"}
                                      << none;
        QTest::newRow("limit by count") << counted("0", "50000") << "" << 50000 << QStringList{"000"}
                                        << QStringList{"49999"};
        QTest::newRow("limit by range") << range("1", "50000") << "" << 50000 << none << QStringList{"50000"};

        const QString startError = "起始号须在 0 到 99999999 之间。";
        const QString countError = "生成数量须在 1 到 50000 之间。";
        const QString endError = "截止号须大于或等于起始号，最大为 99999999。";
        const QString exceptionError = "保留号请填写数字，多个号码用逗号或空格隔开。";
        const QString tooMany = "本次超过 50000 个号码，请缩小范围。";
        const QString tooFew = "当前排除规则下，剩余号码不足指定数量。";
        const QString nothing = "这个范围内没有符合规则的号码。";
        QTest::newRow("full range at 50001") << range("1", "99999999") << tooMany << 0 << none << none;
        // Only the 10000 numbers from 99990000 to 99999999 are left below the maximum, fewer than
        // the 50000 asked for.
        QTest::newRow("last 10000 by count") << counted("99990000", "50000") << tooFew << 0 << none << none;
        QTest::newRow("every digit excluded by count")
            << skipping(counted("1", "5"), "0123456789") << tooFew << 0 << none << none;
        // The same exhausted rule is refused with different words: a range reports that nothing
        // matches, a count that too few numbers remain.
        QTest::newRow("every digit excluded by range")
            << skipping(range("1", "5"), "0123456789") << nothing << 0 << none << none;
        QTest::newRow("count 0") << counted("1", "0") << countError << 0 << none << none;
        QTest::newRow("count 50001") << counted("1", "50001") << countError << 0 << none << none;
        // The count is read strictly and its trailing space is refused, whereas blanks around a
        // prefix are trimmed.
        QTest::newRow("count with a trailing space") << counted("1", "12 ") << countError << 0 << none << none;
        QTest::newRow("end below start") << range("10", "9") << endError << 0 << none << none;
        QTest::newRow("end past the maximum") << range("1", "100000000") << endError << 0 << none << none;
        QTest::newRow("start -1") << range("-1", "5") << startError << 0 << none << none;
        // Start and end are both out of range here, and the start is the one reported.
        QTest::newRow("start past the maximum") << range("100000000", "100000000") << startError << 0 << none << none;
        // The list of exceptions is validated even though no digit is skipped and it could not
        // affect the result. One bad piece refuses the whole list.
        QTest::newRow("bad exception") << skipping(range("1", "5"), "", "12 13a") << exceptionError << 0 << none
                                       << none;
        QTest::newRow("bad start reported before bad exception")
            << skipping(range("x", "5"), "", "13a") << startError << 0 << none << none;
        TicketRule endUnread = counted("1", "1");
        endUnread.end = "x";
        QTest::newRow("count mode ignores end") << endUnread << "" << 1 << QStringList{"001"} << none;
    }
    void generation() {
        QFETCH(TicketRule, rule);
        QFETCH(QString, error);
        QFETCH(int, size);
        QFETCH(QStringList, head);
        QFETCH(QStringList, tail);
        // A rule that throws when success was expected also fails, because its reason is then
        // compared with an empty text.
        try {
            const QStringList tickets = rule.numbers();
            QVERIFY2(error.isEmpty(), "expected a refusal");
            // Compared before the ends are cut off, because first() and last() need a list at
            // least as long as the part they return.
            QCOMPARE(tickets.size(), size);
            QCOMPARE(tickets.first(head.size()), head);
            QCOMPARE(tickets.last(tail.size()), tail);
        } catch (const DrawError& refusal) {
            QCOMPARE(refusal.reason(), error);
        }
    }

    // The range from 0 to 6000 crosses stretches of ten, a hundred and a thousand excluded
    // numbers. Some kept numbers sit inside or at the edge of such a stretch: with 1 skipped, 1999
    // is the last of a thousand numbers that all start with 1.
    void blockJumpsAgreeWithCheckingEveryNumber() {
        const QList<QPair<QString, QString>> rules{
            {"4", ""}, {"0", "100 1000"}, {"19", "919 1999 2019"}, {"0123456789", "5 4999"}, {"98765432", "777"}};
        for (const auto& [digits, exceptions] : rules) {
            TicketRule rule;
            rule.start = "0";
            rule.end = "6000";
            rule.skipped = digitsOf(digits);
            rule.exceptions = exceptions;
            QSet<qint64> kept;
            for (const QString& piece : splitNumberList(exceptions)) kept.insert(piece.toLongLong());
            // Comparing whole lists also catches wrong order and duplicates.
            QCOMPARE(rule.numbers(), everyNumberChecked(0, 6000, rule.skipped, kept));
        }
    }

    void addingToTheRoster_data() {
        QTest::addColumn<QStringList>("roster");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<int>("appended");  // -1: refused
        QTest::addColumn<QStringList>("expected");
        // 002 is already in the roster and the second 003 repeats the first, so the return value
        // counts one addition.
        QTest::newRow("duplicates once") << QStringList{"001", "002"} << QStringList{"002", "003", "003"} << 1
                                         << QStringList{"001", "002", "003"};
        QTest::newRow("nothing") << QStringList{"001"} << QStringList{} << 0 << QStringList{"001"};
        // Tickets are compared as exact text: 1 is not 001, and case matters.
        QTest::newRow("texts differ") << QStringList{"001", "A-001"} << QStringList{"1", "a-001"} << 2
                                      << QStringList{"001", "A-001", "1", "a-001"};
        const QStringList full = numbered("", 1, 49999);
        QTest::newRow("49999 takes one more") << full << QStringList{"001", "X"} << 1 << (full + QStringList{"X"});
        // X alone would fit, but the addition is all or nothing and neither ticket is stored.
        QTest::newRow("49999 refuses two more") << full << QStringList{"X", "Y"} << -1 << full;
        const QStringList over = numbered("", 1, 50001);
        // The limit applies to the resulting roster, not to the number added, so an empty addition
        // to 50001 tickets is refused too.
        QTest::newRow("an oversized stored roster refuses even nothing") << over << QStringList{} << -1 << over;
    }
    void addingToTheRoster() {
        QFETCH(QStringList, roster);
        QFETCH(QStringList, added);
        QFETCH(int, appended);
        QFETCH(QStringList, expected);
        Raffle raffle;
        raffle.tickets = roster;
        if (appended < 0) {
            try {
                raffle.addTickets(added);
                QFAIL("expected a refusal");
            } catch (const DrawError& refusal) {
                QCOMPARE(refusal.reason(), QString("每个项目最多保存 50000 个号码。"));
            }
        } else {
            QCOMPARE(raffle.addTickets(added), appended);
        }
        // Runs after a refusal as well, to show that the roster was left as it was.
        QCOMPARE(raffle.tickets, expected);
    }
};

QTEST_GUILESS_MAIN(TicketRuleTest)
#include "tst_ticket_rule.moc"
