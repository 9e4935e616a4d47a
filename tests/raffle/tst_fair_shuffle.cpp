#include "ScriptedRandom.h"
#include "raffle/FairShuffle.h"
#include "raffle/SecureRandom.h"

#include <QtTest>

class FairShuffleTest : public QObject {
    Q_OBJECT
  private slots:
    void boundedDrawsRejectWordsOutsideTheBound() {
        // Bound 5 is masked to 0..7: 7, 6 and 5 are drawn again, never folded onto smaller values.
        ScriptedRandom random({7, 6, 5, 4, 0xFFFF'FFFF'FFFF'FFF8, 13, 2});
        QCOMPARE(uniformBelow(random, 5), quint64(4));
        QCOMPARE(uniformBelow(random, 5), quint64(0));
        QCOMPARE(uniformBelow(random, 5), quint64(2));  // 13 masks to 5, rejected
        QVERIFY(!random.exhausted);

        ScriptedRandom wide({~quint64(0), 12345});
        QCOMPARE(uniformBelow(wide, ~quint64(0)), quint64(12345));
        ScriptedRandom one({99});
        QCOMPARE(uniformBelow(one, 1), quint64(0));
    }

    void everyOrderedSelectionComesFromExactlyOneScript() {
        // Choosing 2 of 4 takes a draw below 4 and one below 3: enumerating all
        // twelve scripts must give each of the twelve ordered pairs once.
        QSet<QStringList> seen;
        for (quint64 first = 0; first < 4; ++first)
            for (quint64 second = 0; second < 3; ++second) {
                QStringList items{"a", "b", "c", "d"};
                ScriptedRandom random({first, second});
                shuffleFront(items, 2, random);
                QVERIFY(!random.exhausted);
                seen.insert(items.first(2));
            }
        QCOMPARE(seen.size(), 12);
    }

    void everyPermutationComesFromExactlyOneScript() {
        QSet<QStringList> seen;
        for (quint64 first = 0; first < 4; ++first)
            for (quint64 second = 0; second < 3; ++second)
                for (quint64 third = 0; third < 2; ++third) {
                    QStringList items{"a", "b", "c", "d"};
                    ScriptedRandom random({first, second, third});
                    shuffleFront(items, items.size(), random);
                    QCOMPARE(random.used(), 3);
                    seen.insert(items);
                }
        QCOMPARE(seen.size(), 24);
    }

    void theSystemSourceDrawsEveryNumberAboutEquallyOften() {
        // 3 of 6, 6000 times: each number wins about 3000 times (standard
        // deviation about 39). A fair source stays far inside ±400.
        const QStringList pool{"1", "2", "3", "4", "5", "6"};
        QHash<QString, int> wins;
        for (int round = 0; round < 6000; ++round) {
            QStringList items = pool;
            shuffleFront(items, 3, secureRandom());
            for (const QString& winner : items.first(3)) ++wins[winner];
        }
        for (const QString& number : pool) QVERIFY2(qAbs(wins.value(number) - 3000) < 400, qPrintable(number));
    }
};

QTEST_GUILESS_MAIN(FairShuffleTest)
#include "tst_fair_shuffle.moc"
