/*
 * Table-driven checks of free functions that take plain values and return a result, so no Desk,
 * player or window is built here. Qt Test runs a slot once for each row filled in by the slot of
 * the same name ending in `_data`. Where a slot shares its name with the function it checks, the
 * call needs the leading `::`, because the bare name would find the slot itself.
 */
#include "controller/DeskRules.h"

#include <QtTest>

#include <cmath>

class DeskRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void liveViewAppliesCueThenHome_data() {
        QTest::addColumn<bool>("withCue");
        QTest::addColumn<bool>("home");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("label");
        QTest::newRow("clip alone") << false << false << int(EndMode::advance) << "own";
        QTest::newRow("cue overrides end and name") << true << false << int(EndMode::black) << "开场";
        // Both apply here: the cue's black gives way to home's hold, while the label still comes
        // from the cue, so home leaves the name alone.
        QTest::newRow("home holds over the cue") << true << true << int(EndMode::hold) << "开场";
        QTest::newRow("home holds over the clip") << false << true << int(EndMode::hold) << "own";
    }
    void liveViewAppliesCueThenHome() {
        QFETCH(bool, withCue);
        QFETCH(bool, home);
        QFETCH(int, end);
        QFETCH(QString, label);
        // The clip ends in advance, the cue in black and home in hold, so the resulting mode shows
        // which of the three won.
        const Clip clip{.end = EndMode::advance, .label = QStringLiteral("own")};
        const std::optional<Cue> cue =
            withCue ? std::optional(Cue{.name = QStringLiteral("开场"), .end = EndMode::black}) : std::nullopt;
        const Clip seen = liveView(clip, cue, home);
        QCOMPARE(int(seen.end), end);
        QCOMPARE(seen.label.value_or(QString()), label);
        // A cue changes how the clip is seen, not which clip it is: the id must survive.
        QCOMPARE(seen.id, clip.id);
    }

    void outputAspect_data() {
        QTest::addColumn<bool>("screen");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<double>("ratio");  // NaN: the project has none
        QTest::addColumn<double>("expected");
        // A project's ratio is kept within 0.4 to 6.0.
        QTest::newRow("wide ratio clamped") << false << QRectF() << 10.0 << 6.0;
        QTest::newRow("narrow ratio clamped") << false << QRectF() << 0.2 << 0.4;
        QTest::newRow("no ratio") << false << QRectF() << qQNaN() << 1.7777777777777777;
        QTest::newRow("screen wins over ratio") << true << QRectF(1280, 0, 1920, 1080) << 4.0 << 1.7777777777777777;
        QTest::newRow("screen of height 0 divides by 1") << true << QRectF(0, 0, 1920, 0) << 4.0 << 1920.0;
        // The limits bind the project's ratio, not a real screen: 8000 / 1000 stays 8.0, above the
        // 6.0 limit.
        QTest::newRow("screen ratio unclamped") << true << QRectF(0, 0, 8000, 1000) << qQNaN() << 8.0;
    }
    void outputAspect() {
        QFETCH(bool, screen);
        QFETCH(QRectF, frame);
        QFETCH(double, ratio);
        QFETCH(double, expected);
        // NaN never equals itself, so the marker for "no ratio" has to be found with isnan.
        const auto projectRatio = std::isnan(ratio) ? std::nullopt : std::optional(ratio);
        QCOMPARE(::outputAspect(screen ? std::optional(frame) : std::nullopt, projectRatio), expected);
    }

    void cuePoint_data() {
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("expected");
        QTest::newRow("start inside") << 10.0 << 2.5 << 2.5;
        // The start stays 0.1 s short of the end: 10.0 - 0.1 = 9.9.
        QTest::newRow("start beyond the end") << 10.0 << 30.0 << 9.9;
        QTest::newRow("negative start") << 10.0 << -3.0 << 0.0;
        QTest::newRow("start not a number") << 10.0 << qQNaN() << 0.0;
        // 0.05 - 0.1 would be negative, so the result stops at 0.
        QTest::newRow("movie shorter than the margin") << 0.05 << 1.0 << 0.0;
        QTest::newRow("length not a number") << qQNaN() << 1.0 << 0.0;
    }
    void cuePoint() {
        QFETCH(double, length);
        QFETCH(double, start);
        QFETCH(double, expected);
        // QCOMPARE allows doubles a tiny relative error, but an expected 0.0 has to be met
        // exactly.
        QCOMPARE(::cuePoint(length, start), expected);
    }

    void nextAlbumPhotoWrapsAndNeedsTwo() {
        const Clip a, b, c;
        QCOMPARE(nextAlbumIndex({a, b, c}, a.id), std::optional<qsizetype>(1));
        // From the last index, 2, the next is 0 again.
        QCOMPARE(nextAlbumIndex({a, b, c}, c.id), std::optional<qsizetype>(0));
        QCOMPARE(nextAlbumIndex({a}, a.id), std::nullopt);
        // An id that is not in the list has no next photo, rather than falling back to the first.
        QCOMPARE(nextAlbumIndex({a, b}, c.id), std::nullopt);
    }

    void storedSafeMode_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("true") << QVariant(true) << true;
        // Only a stored boolean false turns safe mode off. QVariant::toBool() would turn this text
        // and the number 0 into false, so the stored type has to count as well as the value.
        QTest::newRow("the text false") << QVariant(QStringLiteral("false")) << true;
        QTest::newRow("a number") << QVariant(0) << true;
    }
    void storedSafeMode() {
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        QCOMPARE(::storedSafeMode(stored), expected);
    }
};

QTEST_GUILESS_MAIN(DeskRulesTest)
#include "tst_desk_rules.moc"
