/*
 * Checks three time calculations against fixed numbers: how long a newly shown image stays, what
 * is left of that time at a pause, and where a seek lands. Qt Test calls each _data slot first and
 * then the slot of the same name once per row, where QTEST compares the result with the named
 * column.
 */
#include "controller/TransportRules.h"

#include <QTest>

#include <cmath>
#include <limits>

class TransportRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void dwell_data() {
        QTest::addColumn<bool>("album");
        QTest::addColumn<std::optional<double>>("interval");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("dwell");
        QTest::newRow("0.1 s image") << false << std::optional(8.0) << 0.1 << 0.5;
        QTest::newRow("7200 s image") << false << std::optional(8.0) << 7200.0 << 3600.0;
        // NaN fails every ordered comparison, so its outcome is pinned here: the 0.5 s minimum,
        // not the 3600 s maximum.
        QTest::newRow("not a number") << false << std::optional(8.0) << std::nan("") << 0.5;
        QTest::newRow("plain image") << false << std::optional(8.0) << 12.0 << 12.0;
        QTest::newRow("album photo takes the interval") << true << std::optional(8.0) << 0.1 << 8.0;
        // Without an interval an album photo gets 5 s; its own 30 s is still ignored.
        QTest::newRow("album, live project gone") << true << std::optional<double>() << 30.0 << 5.0;
    }
    void dwell() {
        QFETCH(bool, album);
        QFETCH(std::optional<double>, interval);
        QFETCH(double, seconds);
        QTEST(freshDwell(album, interval, seconds), "dwell");
    }

    void pausedDwellKeepsWhatIsLeft() {
        // 2 s before the deadline: exactly 2 s remain, even though a fresh dwell
        // could never be that short when it is below 0.5.
        QCOMPARE(remainingDwell(102.0, 100.0), 2.0);
        QCOMPARE(remainingDwell(100.2, 100.0).value(), 100.2 - 100.0);
        QCOMPARE(remainingDwell(99.0, 100.0), 0.0);
        // No deadline yields no remainder, which is distinct from the 0 of a deadline already
        // passed.
        QVERIFY(!remainingDwell(std::nullopt, 100.0));
    }

    void seek_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("duration");
        QTest::addColumn<std::optional<double>>("target");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("inside") << 3.5 << 10.0 << std::optional(3.5);
        // The target stops 0.04 s short of the end: 10.0 - 0.04 = 9.96.
        QTest::newRow("beyond the end") << 25.0 << 10.0 << std::optional(9.96);
        QTest::newRow("negative") << -4.0 << 10.0 << std::optional(0.0);
        QTest::newRow("not a number") << std::nan("") << 10.0 << std::optional<double>();
        QTest::newRow("infinite") << inf << 10.0 << std::optional<double>();
        QTest::newRow("no video") << 3.0 << 0.0 << std::optional<double>();
        // 0.02 - 0.04 would be negative, so the target is held at 0.
        QTest::newRow("shorter than the margin") << 1.0 << 0.02 << std::optional(0.0);
    }
    void seek() {
        QFETCH(double, seconds);
        QFETCH(double, duration);
        QTEST(seekTarget(seconds, duration), "target");
    }
};

QTEST_GUILESS_MAIN(TransportRulesTest)
#include "tst_transport_rules.moc"
