/*
 * Checks how clockText writes a number of seconds as minutes and seconds, from ordinary times to
 * negative, non-finite and huge ones that no integer type could hold.
 */
#include "library/ClockText.h"

#include <QtTest>

#include <limits>

class ClockTextTest : public QObject {
    Q_OBJECT
  private slots:
    void minutesAndSeconds_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "00:00";
        // Rounding would give 60 seconds and so "01:00".
        QTest::newRow("59.9 truncates") << 59.9 << "00:59";
        QTest::newRow("61") << 61.0 << "01:01";
        // There is no hours part; the minutes simply go on growing.
        QTest::newRow("an hour") << 3600.0 << "60:00";
        QTest::newRow("three digits of minutes") << 6000.0 << "100:00";
        QTest::newRow("negative") << -5.0 << "00:00";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "00:00";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "00:00";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "00:00";
        // 150119987579016 times 60 plus 31 is exactly this number, 2^53 - 1.
        QTest::newRow("largest exact") << 9007199254740991.0 << "150119987579016:31";
        // The minutes are the double nearest to 1e20 / 60, hence the ending 752; the remainder of
        // 40 is exact.
        QTest::newRow("beyond 64-bit integers") << 1e20 << "1666666666666666752:40";
    }
    void minutesAndSeconds() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(clockText(seconds), text);
    }

    void theLargestFiniteTimeIsWrittenOut() {
        const QString text = clockText(std::numeric_limits<double>::max());
        // About 1.8e308 seconds are some 3e306 minutes, a number of 307 digits.
        QVERIFY(text.size() > 300);
        QVERIFY(text.mid(text.size() - 3, 1) == ":");
        QVERIFY(!text.startsWith('-'));
    }
};

QTEST_GUILESS_MAIN(ClockTextTest)
#include "tst_clock_text.moc"
