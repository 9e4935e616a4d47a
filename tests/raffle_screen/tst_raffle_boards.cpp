/*
 * Checks the functions that decide what the raffle boards show at a given moment: which numbers,
 * in what grid, with which captions and labels. Builders make a RaffleShow that started at a fixed
 * time, and the tests pass that start plus an elapsed time, so nothing has to wait. A helper turns
 * the returned numbers back into positions in the pool, which the data rows list as expected
 * values.
 */
#include "raffle_screen/RaffleBoards.h"

#include <QtTest>

namespace {

// Each number is its own index as text, so reading a result back with toInt() gives the position
// it was taken from.
QStringList pool(int size) {
    QStringList numbers;
    for (int n = 0; n < size; ++n) numbers << QString::number(n);
    return numbers;
}

RaffleShow rolling(int poolSize, qint64 count) {
    RaffleShow show;
    show.phase = RaffleShow::Phase::rolling;
    show.time = 100;
    show.numbers = pool(poolSize);
    show.count = count;
    return show;
}

RaffleShow result(int winners) {
    RaffleShow show;
    show.phase = RaffleShow::Phase::result;
    show.time = 100;
    show.numbers = pool(winners);
    return show;
}

QList<int> positions(const QStringList& shown) {
    QList<int> list;
    for (const QString& number : shown) list << number.toInt();
    return list;
}

}  // namespace

class RaffleBoardsTest : public QObject {
    Q_OBJECT
  private slots:
    // The step is the elapsed time divided by the interval, rounded down with a small tolerance. A
    // slot shows its own start plus that step, wrapped round the pool: with 100 numbers the starts
    // 0, 33, 66 return after 100 steps.
    void slotsSpreadOverThePoolAndMoveOnePlacePerTick_data() {
        QTest::addColumn<int>("poolSize");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("100 / 3 at start") << 100 << qint64(3) << 0.0 << 0.23 << QList<int>{0, 33, 66};
        QTest::newRow("one tick later") << 100 << qint64(3) << 0.23 << 0.23 << QList<int>{1, 34, 67};
        QTest::newRow("100 ticks: the first picture") << 100 << qint64(3) << 23.0 << 0.23 << QList<int>{0, 33, 66};
        // These two rows bound the tolerance: 0.5 ms before a change already counts as changed,
        // 1.5 ms before it does not.
        QTest::newRow("0.2295 s is step 1") << 100 << qint64(3) << 0.2295 << 0.23 << QList<int>{1, 34, 67};
        QTest::newRow("0.2285 s is step 0") << 100 << qint64(3) << 0.2285 << 0.23 << QList<int>{0, 33, 66};
        // The pool limits the slots, so no number appears twice: 5 numbers give 5 slots one apart,
        // and step 2 reads 2, 3, 4, then wraps to 0, 1.
        QTest::newRow("5 numbers, 12 wanted") << 5 << qint64(12) << 0.46 << 0.23 << QList<int>{2, 3, 4, 0, 1};
        QTest::newRow("count 0: no slots") << 20 << qint64(0) << 1.0 << 0.23 << QList<int>{};
        QTest::newRow("empty pool") << 0 << qint64(3) << 1.0 << 0.23 << QList<int>{};
        QTest::newRow("clock set back") << 100 << qint64(3) << -5.0 << 0.23 << QList<int>{0, 33, 66};
        QTest::newRow("reduced motion: 0.65 s per change") << 100 << qint64(2) << 1.0 << 0.65 << QList<int>{1, 51};
        // The spacing is rounded down before it is multiplied: 1000 / 12 gives 83, so the fourth
        // slot starts at 249, not at 3000 / 12 = 250.
        QTest::newRow("at most 12 slots")
            << 1000 << qint64(40) << 0.0 << 0.23 << QList<int>{0, 83, 166, 249, 332, 415, 498, 581, 664, 747, 830, 913};
    }
    void slotsSpreadOverThePoolAndMoveOnePlacePerTick() {
        QFETCH(int, poolSize);
        QFETCH(qint64, count);
        QFETCH(double, elapsed);
        QFETCH(double, interval);
        QFETCH(QList<int>, expected);
        const RaffleShow show = rolling(poolSize, count);
        QCOMPARE(positions(candidates(show, show.time + elapsed, interval)), expected);
    }

    void theBoardHasItsColumnsAndRows_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("rowCount");
        // Items, columns, rows. The rows are the items divided by the columns, rounded up: 7 items
        // in 3 columns need 3 rows. An empty board keeps one column but has no rows.
        const QList<std::array<int, 3>> table{{0, 1, 0}, {1, 1, 1}, {2, 2, 1}, {3, 2, 2},  {4, 2, 2}, {5, 3, 2},
                                              {6, 3, 2}, {7, 3, 3}, {9, 3, 3}, {10, 4, 3}, {12, 4, 3}};
        for (const auto& row : table) QTest::addRow("%d items", row[0]) << row[0] << row[1] << row[2];
    }
    void theBoardHasItsColumnsAndRows() {
        QFETCH(int, items);
        QFETCH(int, cols);
        QFETCH(int, rowCount);
        QCOMPARE(columns(items), cols);
        QCOMPARE(rows(items), rowCount);
    }

    void cellsFillTheBoardAndAShortRowIsCentred() {
        const double H = 1000;
        const QSizeF board(800, 440);
        const QList<QRectF> one = boardCells(1, board, H);
        QCOMPARE(one.first(), QRectF(0, 0, 800, 440));
        const QList<QRectF> five = boardCells(5, board, H);  // 3 + 2
        // For H = 1000 the gap is 18. Two gaps leave 764 of the 800 for three cells, about 254.67
        // each; the row of two is then 527.33 wide and starts at 136.33.
        const double gap = 18;
        const double width = (800 - 2 * gap) / 3;
        QCOMPARE(five[0].left(), 0.0);
        QCOMPARE(five[2].right(), 800.0);
        QCOMPARE(five[3].left(), (800 - (2 * width + gap)) / 2);
        QCOMPARE(five[3].top(), (440 - gap) / 2 + gap);
        // A board smaller than its gaps falls back to cells one point wide and high.
        const QList<QRectF> tiny = boardCells(12, QSizeF(10, 10), H);
        QCOMPARE(tiny.first().size(), QSizeF(1, 1));
    }

    void resultsArePagedEveryFourSeconds_data() {
        QTest::addColumn<int>("winners");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QString>("line");
        QList<int> first12;
        for (int n = 0; n < 12; ++n) first12 << n;
        QTest::newRow("12: one page") << 12 << 5.0 << first12 << QStringLiteral("中奖号码 · 12 份");
        QTest::newRow("13, first page") << 13 << 3.9 << first12 << QStringLiteral("中奖号码 · 1 / 2");
        // Exactly 4 s already belongs to the next page: the index is elapsed / 4, rounded down,
        // modulo the pages. 13 winners make pages of 12 and 1.
        QTest::newRow("13, second page") << 13 << 4.0 << QList<int>{12} << QStringLiteral("中奖号码 · 2 / 2");
        QTest::newRow("13, first again at 8 s") << 13 << 8.0 << first12 << QStringLiteral("中奖号码 · 1 / 2");
    }
    void resultsArePagedEveryFourSeconds() {
        QFETCH(int, winners);
        QFETCH(double, elapsed);
        QFETCH(QList<int>, shown);
        QFETCH(QString, line);
        const RaffleShow show = result(winners);
        QCOMPARE(positions(boardList(show, show.time + elapsed, 0.23)), shown);
        QCOMPARE(caption(show, show.time + elapsed), line);
    }

    void theRollingCaptionNamesTheCount() {
        QCOMPARE(caption(rolling(100, 3), 120), QStringLiteral("正在抽取 \u00B7 3 份"));
        QCOMPARE(caption(rolling(20, 0), 120), QStringLiteral("正在抽取 · 0 份"));
        // An empty pool fills no slots, yet the caption still names the 2 asked for.
        QCOMPARE(caption(rolling(0, 2), 120), QStringLiteral("正在抽取 · 2 份"));
    }

    void labelsAndDimming_data() {
        QTest::addColumn<QString>("stored");  // empty: no entry
        QTest::addColumn<bool>("isRolling");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("opacity");
        QTest::newRow("picked up") << "已领取" << false << "✓ 已领取" << 0.61;
        QTest::newRow("superseded") << "已补抽" << false << "已补抽" << 0.61;
        // A number without an entry gets the label for a prize not yet picked up, at full opacity.
        // Picked up and superseded are the dimmed ones, and during a roll even picked up is not.
        QTest::newRow("no entry") << "" << false << "未领取" << 1.0;
        QTest::newRow("not registered") << "未登记" << false << "未登记" << 1.0;
        QTest::newRow("rolling: full opacity") << "已领取" << true << "✓ 已领取" << 1.0;
    }
    void labelsAndDimming() {
        QFETCH(QString, stored);
        QFETCH(bool, isRolling);
        QFETCH(QString, shown);
        QFETCH(double, opacity);
        RaffleShow show = result(1);
        if (!stored.isEmpty()) show.receiptLabels.insert("0", stored);
        const QString label = receiptLabel(show, "0");
        QCOMPARE(shownLabel(label), shown);
        QCOMPARE(cellOpacity(label, isRolling), opacity);
    }

    void remindersArePagedInLinesOfSix_data() {
        QTest::addColumn<int>("pending");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QList<int>>("lineLengths");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pages");
        QTest::addColumn<double>("height");
        QTest::newRow("5") << 5 << 0.0 << QList<int>{5} << 0 << 1 << 0.093;
        QTest::newRow("6") << 6 << 0.0 << QList<int>{6} << 0 << 1 << 0.093;
        QTest::newRow("8") << 8 << 0.0 << QList<int>{6, 2} << 0 << 1 << 0.15;
        QTest::newRow("30, first page") << 30 << 0.0 << QList<int>{6, 6} << 0 << 3 << 0.15;
        // 30 reminders make pages of 12, 12 and 6. At 8 s the third page is up, index 2, and its
        // single line makes the board lower: the height follows the current page, not the total.
        QTest::newRow("30 at 8 s") << 30 << 8.0 << QList<int>{6} << 2 << 3 << 0.093;
        QTest::newRow("30 at 12 s: first again") << 30 << 12.0 << QList<int>{6, 6} << 0 << 3 << 0.15;
    }
    void remindersArePagedInLinesOfSix() {
        QFETCH(int, pending);
        QFETCH(double, elapsed);
        QFETCH(QList<int>, lineLengths);
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(double, height);
        RaffleShow show;
        show.time = 50;
        show.pending = pool(pending);
        const ReminderPage current = reminderPage(show, show.time + elapsed);
        QCOMPARE(current.page, page);
        QCOMPARE(current.pages, pages);
        QList<int> lengths;
        for (const QStringList& line : reminderLines(current.items)) lengths << int(line.size());
        QCOMPARE(lengths, lineLengths);
        QCOMPARE(reminderBoardHeight(current.items.size()), height);
    }
};

// The tested functions need no window, so a QCoreApplication is enough. The .moc include must
// follow the class, whose Q_OBJECT code it defines.
QTEST_GUILESS_MAIN(RaffleBoardsTest)
#include "tst_raffle_boards.moc"
