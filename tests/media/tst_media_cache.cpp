/*
 * Fills small caches with numbers and checks which keys survive the cost and count limits, and
 * that lookups and replacements are accounted for.
 */
#include "media/MediaCache.h"

#include <QtTest>

class MediaCacheTest : public QObject {
    Q_OBJECT
    using Cache = MediaCache<int>;
    static std::shared_ptr<const int> value(int v) { return std::make_shared<const int>(v); }

  private slots:
    void evictsLeastRecentlyUsedBeyondEitherLimit_data() {
        QTest::addColumn<qint64>("costLimit");
        QTest::addColumn<int>("countLimit");
        QTest::addColumn<QList<qint64>>("costs");
        QTest::addColumn<QStringList>("kept");
        // A limit of 0 means no limit: here only the count of 2 pushes "a" out.
        QTest::newRow("count") << qint64(0) << 2 << QList<qint64>{1, 1, 1} << QStringList{"b", "c"};
        // The total of 12 exceeds 10; dropping "a" leaves 8. In the next row 12 equals the limit,
        // so nothing goes.
        QTest::newRow("cost") << qint64(10) << 12 << QList<qint64>{4, 4, 4} << QStringList{"b", "c"};
        QTest::newRow("cost at the limit stays")
            << qint64(12) << 12 << QList<qint64>{4, 4, 4} << QStringList{"a", "b", "c"};
        // With 3 + 3 + 9 = 15, dropping "a" leaves 12, still too much, so "b" goes too.
        QTest::newRow("one large entry clears the rest")
            << qint64(10) << 12 << QList<qint64>{3, 3, 9} << QStringList{"c"};
    }
    void evictsLeastRecentlyUsedBeyondEitherLimit() {
        QFETCH(qint64, costLimit);
        QFETCH(int, countLimit);
        QFETCH(QList<qint64>, costs);
        QFETCH(QStringList, kept);
        Cache cache(costLimit, countLimit);
        const QStringList keys{"a", "b", "c"};
        for (int i = 0; i < costs.size(); ++i) cache.insert(keys[i], value(i), costs[i]);
        QStringList present;
        for (const QString& key : keys)
            if (cache.find(key)) present << key;
        QCOMPARE(present, kept);
    }

    void aLookupKeepsAnEntryAndReplacingAKeyRecountsItsCost() {
        Cache cache(0, 2);
        cache.insert("a", value(1));
        cache.insert("b", value(2));
        // This lookup makes "b" the oldest entry, so inserting "c" evicts "b" and not "a".
        QVERIFY(cache.find("a"));
        cache.insert("c", value(3));
        QVERIFY(cache.find("a"));
        QVERIFY(!cache.find("b"));

        Cache costly(10, 0);
        costly.insert("a", value(1), 8);
        // If the old cost of 8 still counted, the total would be 11, beyond the limit of 10.
        costly.insert("a", value(2), 3);
        QCOMPARE(costly.totalCost(), qint64(3));
        QCOMPARE(*costly.find("a"), 2);
    }
};

QTEST_GUILESS_MAIN(MediaCacheTest)
#include "tst_media_cache.moc"
