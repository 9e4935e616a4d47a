/*
 * Checks the console's decision functions as plain input and output, without a window or a desk.
 * Apart from the standby clip and the cut title, every rule is table-driven: a function ending in
 * _data declares typed columns and named rows, and QTest runs the function of the same name once
 * per row. QFETCH finds a column by its name and type, so both halves have to agree on them. The
 * rows sit mostly at the edges, such as unset, zero, infinite or overshooting values, and cases
 * where two conditions compete.
 */
#include "console/ConsoleRules.h"

#include <QtTest>

#include <cmath>
#include <limits>

// QTest columns keep their values by meta type, and these declarations let the two enums be used
// as columns and fetched again.
Q_DECLARE_METATYPE(MonitorMedia)
Q_DECLARE_METATYPE(ProjectionForm)

class ConsoleRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void standbyClipPrefersTheFinishedClipThenTheAnchor() {
        // First in the project's list and on the right shelf, so a rule that simply took the
        // shelf's first clip would return it.
        const Clip placeholder{
            .url = QUrl::fromLocalFile("/待交付快剪.mp4"), .section = Shelf::album, .placeholder = true};
        const Clip first{.url = QUrl::fromLocalFile("/a.jpg"), .section = Shelf::album};
        const Clip second{.url = QUrl::fromLocalFile("/b.jpg"), .section = Shelf::album};
        const Clip elsewhere{.url = QUrl::fromLocalFile("/c.jpg"), .section = Shelf::image};
        const Project project{.clips = {placeholder, first, second, elsewhere}};
        // Fixes the three blocking flags to false and turns "no clip" into a null id, so each case
        // below is one comparison of ids.
        const auto pick = [&](std::optional<QUuid> finished, std::optional<QUuid> anchor) {
            const std::optional<Clip> clip = standbyClip(false, false, false, project, Shelf::album, finished, anchor);
            return clip ? clip->id : QUuid();
        };
        QCOMPARE(pick({}, {}), first.id);  // placeholders are never offered
        QCOMPARE(pick({}, second.id), second.id);
        // Both ids name clips that could be offered, so this settles the order between them:
        // finished first, then anchor, then the shelf's first usable clip.
        QCOMPARE(pick(second.id, first.id), second.id);  // the clip that ended in black wins
        QCOMPARE(pick(elsewhere.id, {}), first.id);      // ...only when it is on this shelf
        // Being named as both the finished clip and the anchor does not make a placeholder
        // eligible; the search still falls through to the first real clip.
        QCOMPARE(pick(placeholder.id, placeholder.id), first.id);
        QVERIFY(!standbyClip(true, false, false, project, Shelf::album, {}, {}));  // multi-select
        QVERIFY(!standbyClip(false, true, false, project, Shelf::album, {}, {}));  // something live
        QVERIFY(!standbyClip(false, false, true, project, Shelf::album, {}, {}));  // raffle screen up
        // All flags are clear here, yet a shelf holding only a placeholder gives no clip at all.
        QVERIFY(!standbyClip(false, false, false, Project{.clips = {placeholder}}, Shelf::album, {}, {}));
    }

    void volumeIsRoundedToAWholePercent_data() {
        QTest::addColumn<std::optional<double>>("volume");
        QTest::addColumn<int>("percent");
        // An unset volume means full volume, which is different from a stored 0.0.
        QTest::newRow("unset") << std::optional<double>() << 100;
        QTest::newRow("half") << std::optional(0.5) << 50;
        QTest::newRow("a third") << std::optional(0.333) << 33;
        // In doubles 0.57 * 100 comes out just under 57, so cutting off the fraction would give
        // 56. The 0.29 row fails in the same way.
        QTest::newRow("0.57 is 57, not 56") << std::optional(0.57) << 57;
        QTest::newRow("0.29 is 29, not 28") << std::optional(0.29) << 29;
        QTest::newRow("silent") << std::optional(0.0) << 0;
    }
    void volumeIsRoundedToAWholePercent() {
        QFETCH(std::optional<double>, volume);
        QFETCH(int, percent);
        QCOMPARE(volumePercent(volume), percent);
    }

    void remainingTimeRoundsUpAndWarnsInTheLastTenSeconds_data() {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closing");
        // 60 - 50.8 leaves 9.2 s, which is rounded up to 10, so the display reaches 00:00 only
        // when nothing is left.
        QTest::newRow("9.2 s") << 60.0 << 50.8 << "剩余 00:10" << true;
        // 10.4 s left shows as 11 and does not warn yet. With the next row, which has exactly 10 s
        // left and warns, this pins the limit as inclusive.
        QTest::newRow("10.4 s") << 60.0 << 49.6 << "剩余 00:11" << false;
        QTest::newRow("exactly 10 s") << 60.0 << 50.0 << "剩余 00:10" << true;
        // 60 - 75 would be -15 s; the text stops at zero and the warning stays on.
        QTest::newRow("past the end") << 60.0 << 75.0 << "剩余 00:00" << true;
        // 3725.9 s rounds up to 3726, which is 62 * 60 + 6. Minutes run past 59 and no hours field
        // appears.
        QTest::newRow("an hour") << 3725.9 << 0.0 << "剩余 62:06" << false;
    }
    void remainingTimeRoundsUpAndWarnsInTheLastTenSeconds() {
        QFETCH(double, duration);
        QFETCH(double, position);
        QFETCH(QString, text);
        QFETCH(bool, closing);
        const RemainingTime left = remainingTime(duration, position);
        QCOMPARE(left.text, text);
        QCOMPARE(left.closing, closing);
    }

    void progressRowOnlyForAFinitePositiveLength_data() {
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("shown");
        QTest::newRow("video") << 12.5 << true;
        QTest::newRow("none") << 0.0 << false;
        // Infinity passes a plain "greater than zero" test, so the rule has to ask for a finite
        // length as well.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false;
    }
    void progressRowOnlyForAFinitePositiveLength() {
        QFETCH(double, duration);
        QFETCH(bool, shown);
        QCOMPARE(showsProgress(duration), shown);
    }

    // The three results follow different rules: upper is never below 0.01, shown keeps a finite
    // position as it is, and value is held within the scrubber's range.
    void scrubberClampsWhatItShows_data() {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("position");
        QTest::addColumn<bool>("dragging");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("value");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("following") << 60.0 << 12.0 << false << 0.0 << 60.0 << 12.0 << 12.0;
        // The upper end stays at 0.01 for a zero length, so the range never collapses to a single
        // point.
        QTest::newRow("no length") << 0.0 << 0.0 << false << 0.0 << 0.01 << 0.0 << 0.0;
        QTest::newRow("tiny length") << 0.005 << 0.0 << false << 0.0 << 0.01 << 0.0 << 0.0;
        // A position that is not a number has to be caught before clamping, because comparisons
        // with it are false. Both shown and value become 0.
        QTest::newRow("position not a number") << 60.0 << nan << false << 0.0 << 60.0 << 0.0 << 0.0;
        // Only value is clamped: the reading still says 75 while the handle stops at 60.
        QTest::newRow("beyond the end") << 60.0 << 75.0 << false << 0.0 << 60.0 << 75.0 << 60.0;
        QTest::newRow("before the start") << 60.0 << -3.0 << false << 0.0 << 60.0 << -3.0 << 0.0;
        // During a drag the target of 40 replaces the playback position of 12 in both results.
        QTest::newRow("dragging shows the drag") << 60.0 << 12.0 << true << 40.0 << 60.0 << 40.0 << 40.0;
        // With no finite length, value is 0 and not 0.01, which is what clamping 5.0 to the upper
        // end would give.
        QTest::newRow("infinite length") << std::numeric_limits<double>::infinity() << 5.0 << false << 0.0 << 0.01
                                         << 5.0 << 0.0;
    }
    void scrubberClampsWhatItShows() {
        QFETCH(double, duration);
        QFETCH(double, position);
        QFETCH(bool, dragging);
        QFETCH(double, target);
        QFETCH(double, upper);
        QFETCH(double, shown);
        QFETCH(double, value);
        const ScrubberReading reading = scrubberReading(duration, position, dragging, target);
        // QCOMPARE allows doubles a small relative difference. That allowance vanishes at zero, so
        // rows expecting 0.0 need exactly zero.
        QCOMPARE(reading.upper, upper);
        QCOMPARE(reading.shown, shown);
        QCOMPARE(reading.value, value);
    }

    void monitorDrawsStillAndVideoDirectlyOnlyWithAGuestWindow_data() {
        QTest::addColumn<bool>("raffleOrSlides");
        QTest::addColumn<bool>("web");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("still");
        QTest::addColumn<bool>("live");
        QTest::addColumn<bool>("video");
        QTest::addColumn<MonitorMedia>("media");
        // A still is live here, but without a guest window the monitor uses the composition. The
        // window is therefore checked before the kind of clip.
        QTest::newRow("no guest window") << false << false << false << true << true << false
                                         << MonitorMedia::composition;
        QTest::newRow("raffle or slides")
            << true << false << true << false << false << false << MonitorMedia::composition;
        // A live web page uses the composition even though the guest window is open.
        QTest::newRow("web page") << false << true << true << false << true << false << MonitorMedia::composition;
        QTest::newRow("photo") << false << false << true << true << true << false << MonitorMedia::still;
        QTest::newRow("video") << false << false << true << false << true << true << MonitorMedia::video;
        // The still flag alone is not enough; the same row with a live clip, "photo", gives
        // MonitorMedia::still.
        QTest::newRow("still without a live clip")
            << false << false << true << true << false << false << MonitorMedia::nothing;
        QTest::newRow("nothing") << false << false << true << false << false << false << MonitorMedia::nothing;
    }
    void monitorDrawsStillAndVideoDirectlyOnlyWithAGuestWindow() {
        QFETCH(bool, raffleOrSlides);
        QFETCH(bool, web);
        QFETCH(bool, window);
        QFETCH(bool, still);
        QFETCH(bool, live);
        QFETCH(bool, video);
        QFETCH(MonitorMedia, media);
        QCOMPARE(monitorMedia(raffleOrSlides, web, window, still, live, video), media);
    }

    void projectionControlForms_data() {
        QTest::addColumn<bool>("preparing");
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("targets");
        QTest::addColumn<ProjectionForm>("form");
        // One target and no window would give the single button, so this row shows that preparing
        // is decided first.
        QTest::newRow("preparing") << true << false << 1 << ProjectionForm::preparing;
        // Zero targets gives the menu, like two do; only exactly one target with no window open
        // gives the single button.
        QTest::newRow("no target") << false << false << 0 << ProjectionForm::menu;
        QTest::newRow("one target") << false << false << 1 << ProjectionForm::single;
        QTest::newRow("two targets") << false << false << 2 << ProjectionForm::menu;
        QTest::newRow("open with one target") << false << true << 1 << ProjectionForm::menu;
    }
    void projectionControlForms() {
        QFETCH(bool, preparing);
        QFETCH(bool, window);
        QFETCH(int, targets);
        QFETCH(ProjectionForm, form);
        QCOMPARE(projectionForm(preparing, window, targets), form);
    }

    void cutButtonTitle() {
        // The web shelf has the same title for either value of the second argument, while on the
        // other shelves tested the title goes with that value.
        QCOMPARE(cutTitle(Shelf::web, true), QStringLiteral("确认网页…"));
        QCOMPARE(cutTitle(Shelf::web, false), QStringLiteral("确认网页…"));
        QCOMPARE(cutTitle(Shelf::album, true), QStringLiteral("切到大屏"));
        QCOMPARE(cutTitle(Shelf::video, false), QStringLiteral("开始预演"));
    }
};

// Runs under QCoreApplication without a GUI, so nothing tested here may create a widget or a
// pixmap.
QTEST_GUILESS_MAIN(ConsoleRulesTest)
#include "tst_console_rules.moc"
