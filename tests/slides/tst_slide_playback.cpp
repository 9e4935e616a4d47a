/*
 * Drives a SlidePlayback by turning pages, clicking and moving the clock, and checks what it shows
 * afterwards. Playing opens a playback over scripted frames and counts completed turns; the tests
 * then read back the frame, target page, poses and fitted copies. A turn sets the target at once,
 * but the page on screen follows only when its frame has arrived through the event loop, so tests
 * wait for the latter. Clicks and poses take explicit times, so an animation can be checked at a
 * later moment without advancing the clock. The last two tests use real rendered files instead.
 */
#include "PptxBuilder.h"
#include "ScriptedFrames.h"
#include "SlideFixture.h"
#include "slides/CachedSlide.h"
#include "slides/InteractiveDeck.h"
#include "slides/SlideBitmap.h"
#include "slides/SlidePlayback.h"

#include <QSignalSpy>

#include <cmath>

// Test data columns hold their values as QVariant, so an action needs a metatype for addColumn and
// QFETCH to carry it.
Q_DECLARE_METATYPE(SlideAction)

namespace {

// Boxes and click points are fractions of the page, so this box covers the whole slide and a click
// at (0.5, 0.5) hits it.
const QRectF everywhere(0, 0, 1, 1);

// Sets no page, so a click on such a button starts its actions and leaves the page alone; jump()
// is the counterpart with a page and no actions.
SlideButton trigger(const QString& id, QList<SlideAction> actions, QRectF box = everywhere) {
    return SlideButton{.id = id, .box = box, .actions = std::move(actions)};
}
SlideButton jump(const QString& id, int page, QRectF box = everywhere) {
    return SlideButton{.id = id, .box = box, .page = page};
}
// The delay counts from the click and the seconds from the end of the delay: show with 1 s after
// 0.5 s is complete 1.5 s after the click.
SlideAction action(const QString& kind, const QString& target, double seconds, double delay = 0) {
    return SlideAction{.kind = kind, .target = target, .seconds = seconds, .delay = delay};
}

// A playback over scripted frames on a manual clock, opened as the controller
// opens one; the plans default to `pages` plain pages.
struct Playing {
    // Declared first because members are built in this order and destroyed in reverse: the frames
    // and the playback are both given the clock, so it has to exist before them and outlast them.
    ManualClock clock;
    std::shared_ptr<ScriptedFrames> frames;
    std::shared_ptr<SlidePlayback> playback;
    // Completed turns, counted by the onPage callback. Requests that fail, are cancelled or are
    // overtaken by a later one do not add to it.
    int turns = 0;

    explicit Playing(QList<SlidePlan> plans, QList<SlideViewport> viewports = {})
        : frames(std::make_shared<ScriptedFrames>(plans, clock)) {
        // The factory ignores the prepared slides and hands out the scripted source, which the
        // test keeps a share of so that it can delay frames, make them fail and read the requests.
        auto future = SlidePlayback::open(
            PreparedSlides{}, clock, [this](const PreparedSlides&) { return frames; }, viewports);
        QTRY_VERIFY(future.isFinished());
        playback = future.result();
        // Installed after the opening is over, so showing page 0 is not counted and the first real
        // turn brings the count to 1.
        playback->onPage = [this] { ++turns; };
    }
    explicit Playing(int pages, QList<SlideViewport> viewports = {}) : Playing(plainPages(pages), viewports) {}

    // Plan i draws base page i, so the number pageOf() reads from a frame can be compared directly
    // with the page index.
    static QList<SlidePlan> plainPages(int pages) {
        QList<SlidePlan> plans;
        for (int page = 0; page < pages; ++page) plans << SlidePlan{.base = page};
        return plans;
    }
    // Turns to `page` and lets the turn complete.
    void turn(int page) {
        // Waits on the count of turns, not on the index: a turn to the page already on screen
        // leaves the index as it was and could not be noticed there.
        const int before = turns;
        QVERIFY(playback->go(page));
        QTRY_COMPARE(turns, before + 1);
        QCOMPARE(playback->index(), page);
    }
    double now() const { return clock.now(); }
};

// The scripted frames are 16 by 9: an 800 × 800 space shows them at 800 × 450.
const SlideViewport square{QSizeF(800, 800), Placement{}};
const QSize squareCanvas(800, 450);
// This space already has the proportions of the frames, so they fill it and the copy has its full
// 1600 × 900.
const SlideViewport wide{QSizeF(1600, 900), Placement{}};
const QSize wideCanvas(1600, 900);

// The page of the copy of the frame on screen at `size`; -1 without one.
int fittedPage(const SlidePlayback& playback, QSize size) {
    // The size is checked as well as the pointer, so a copy made for another canvas gives -1. Page
    // 0 is a valid answer, which is why 0 cannot stand for no copy.
    const SlideFrame* copy = playback.fitted(size);
    return copy && copy->base.size() == size ? ScriptedFrames::pageOf(*copy) : -1;
}

// One page with a shape "s" whose effects a trigger covering the slide starts.
QList<SlidePlan> shapePage(const SlideAction& effect, bool hidden) {
    // The button's id differs from the effect's target, so hiding the shape does not take the
    // trigger out of reach of the click.
    SlidePlan plan{.base = 0, .buttons = {trigger("t", {effect})}};
    if (hidden) plan.initiallyHidden.insert(effect.target);
    return {plan};
}

}  // namespace

// Slide playback over scripted frames: page turns, prefetches and the click
// animations of one page visit, all on a manual clock.
class SlidePlaybackTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test and each data row. The cache belongs to the whole process, so clearing
    // it keeps frames of an earlier test from being found by the next.
    void init() { SlideFrameCache::shared().clear(); }

    // Page 0 has no page before it, so opening can warm only page 1, and a deck of one page has no
    // neighbour at all.
    void openShowsPageZeroAndWarmsItsNeighbour_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("requests");
        QTest::newRow("one page warms nothing") << 1 << QList<int>{0};
        QTest::newRow("the next page") << 4 << QList<int>{0, 1};
    }
    void openShowsPageZeroAndWarmsItsNeighbour() {
        QFETCH(int, pages);
        QFETCH(QList<int>, requests);
        Playing playing(pages);
        QCOMPARE(playing.playback->index(), 0);
        QCOMPARE(ScriptedFrames::pageOf(playing.playback->frame()), 0);
        // Compared without waiting: the request for the neighbour has been made by the time
        // Playing is built.
        QCOMPARE(playing.frames->requests, requests);
    }

    // The opening has nothing to show without page 0, so its failure becomes the failure of the
    // whole future instead of a page error on an open playback.
    void openFailsWithTheFirstPage() {
        ManualClock clock;
        auto frames = std::make_shared<ScriptedFrames>(3, clock);
        frames->failing.insert(0);
        auto future = SlidePlayback::open(PreparedSlides{}, clock, [frames](const PreparedSlides&) { return frames; });
        QTRY_VERIFY(future.isFinished());
        try {
            // An exception stored in the future is thrown again here, which is how the message
            // reaches the catch below.
            future.waitForFinished();
            QFAIL("opened");
        } catch (const ShowError& error) {
            QCOMPARE(error.message(), QStringLiteral("这一页的画面读取失败。"));
        }
    }

    void aTurnWarmsBothNeighbours() {
        Playing playing(5);
        playing.turn(2);
        // 0 and 1 come from the opening, 2 is the turn itself, then 3 and 1 are warmed, the
        // following page first. Page 1 is asked for a second time, so this list records requests
        // and not distinct pages.
        QCOMPARE(playing.frames->requests, (QList<int>{0, 1, 2, 3, 1}));
        QCOMPARE(playing.turns, 1);
    }

    // Valid pages of the three-page deck are 0 to 2, so the rows sit directly outside both ends.
    void pagesOutsideTheDeckChangeNothing_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("-1") << -1;
        QTest::newRow("page count") << 3;
    }
    void pagesOutsideTheDeckChangeNothing() {
        QFETCH(int, page);
        Playing playing(3);
        const QUuid revision = playing.playback->revision();
        QSignalSpy targets(playing.playback.get(), &SlidePlayback::targetIndexChanged);
        // A refused page is reported by the return value alone. Target, error, revision and
        // signals stay untouched, so views have nothing to redraw.
        QVERIFY(!playing.playback->go(page));
        QCOMPARE(playing.playback->targetIndex(), 0);
        QCOMPARE(playing.playback->pageError(), std::nullopt);
        QCOMPARE(playing.playback->revision(), revision);
        QCOMPARE(targets.count(), 0);
    }

    void twoQuickTurnsCompleteOnlyTheSecond() {
        Playing playing(5);
        // Set after the opening, so page 0 came without delay and only the requests from here on
        // wait for the clock.
        playing.frames->delayAll(0.5);
        QSignalSpy frames(playing.playback.get(), &SlidePlayback::frameChanged);
        QVERIFY(playing.playback->go(3));
        QVERIFY(playing.playback->go(2));
        QCOMPARE(playing.playback->targetIndex(), 2);
        // The clock has not moved, so running the event loop must not be enough to complete either
        // turn.
        QCoreApplication::processEvents();
        // Until its frame is complete the page on screen stays.
        QCOMPARE(playing.playback->index(), 0);
        QCOMPARE(ScriptedFrames::pageOf(playing.playback->frame()), 0);
        // Both frames would be due at this same moment. Page 3 still must not appear, because the
        // second go() replaced the first.
        playing.clock.advance(0.5);
        QTRY_COMPARE(playing.playback->index(), 2);
        // Gives a stray second change the chance to be delivered before the signals are counted;
        // one turn must give exactly one frameChanged.
        QCoreApplication::processEvents();
        QCOMPARE(ScriptedFrames::pageOf(playing.playback->frame()), 2);
        QCOMPARE(frames.count(), 1);
        QCOMPARE(playing.turns, 1);
        QCOMPARE(playing.frames->cancelled(), 1);  // the first turn
    }

    // A failed turn puts the target back to the page on screen, so the two agree again and a
    // further turn starts from a consistent state.
    void aFailedPageKeepsThePageOnScreen() {
        Playing playing(4);
        playing.frames->failing.insert(2);
        playing.turn(1);
        // Accepted, because page 2 lies within the deck; that its frame cannot be read shows only
        // later, through pageError.
        QVERIFY(playing.playback->go(2));
        QTRY_COMPARE(playing.playback->pageError(), std::optional(QStringLiteral("这一页的画面读取失败。")));
        QCOMPARE(playing.playback->targetIndex(), 1);
        QCOMPARE(playing.playback->index(), 1);
        QCOMPARE(ScriptedFrames::pageOf(playing.playback->frame()), 1);
        QCOMPARE(playing.turns, 1);
        QVERIFY(playing.playback->go(3));
        // Checked without waiting: the new request clears the old message at once, before its own
        // frame has arrived.
        QCOMPARE(playing.playback->pageError(), std::nullopt);
        QTRY_COMPARE(playing.playback->index(), 3);
    }

    // After cancel() a frame that comes due must not be shown or counted, even though the clock
    // passes its full delay.
    void cancelDropsTheRunningTurn() {
        Playing playing(3);
        playing.frames->delayAll(1);
        QVERIFY(playing.playback->go(2));
        playing.playback->cancel();
        playing.clock.advance(1);
        // There is no change to wait for, so the loop is run twice to let a turn that was still
        // alive come through and be noticed.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(playing.playback->index(), 0);
        QCOMPARE(playing.turns, 0);
    }

    // Each row starts one effect and gives the pose expected some seconds after the click. A shape
    // at rest is {1, 0, 0, 0, 1, 1}: opaque, not turned or moved, and not wiped on either axis.
    void posesFollowTheirEffects_data() {
        QTest::addColumn<SlideAction>("effect");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<double>("after");
        QTest::addColumn<QList<double>>("pose");  // opacity, angle, dx, dy, wipeX, wipeY
        const SlideAction spin = action("spin", "s", 2);
        const SlideAction shake = action("shake", "s", 1);
        const SlideAction show = action("show", "s", 1, 0.5);
        SlideAction move = action("move", "s", 2);
        move.dx = 0.2;
        move.dy = -0.1;
        const SlideAction instant = action("show", "s", 0);
        // 3.5 s at 2 s a turn is 1.75 turns; the whole turn drops out and 0.75 × 360 leaves 270°.
        QTest::newRow("spin 3.5 s into 2 s turns") << spin << false << 3.5 << QList<double>{1, 270, 0, 0, 1, 1};
        QTest::newRow("shake at its start") << shake << false << 0.0 << QList<double>{1, 0, 0, 0, 1, 1};
        // The shake is at rest at both its ends, so this row between them is the one that sees it
        // tilt the shape.
        QTest::newRow("shake at 1/16") << shake << false << 1.0 / 16 << QList<double>{1, 6.5625, 0, 0, 1, 1};
        QTest::newRow("shake at its end") << shake << false << 1.0 << QList<double>{1, 0, 0, 0, 1, 1};
        // The delay is 0.5 s, so at 0.4 s the shape still has its hidden opacity of 0.
        QTest::newRow("show before its delay") << show << true << 0.4 << QList<double>{0, 0, 0, 0, 1, 1};
        // (0.75 - 0.5) / 1 gives a quarter of the fade, since the delay is taken off before
        // progress is measured.
        QTest::newRow("show a quarter in") << show << true << 0.75 << QList<double>{0.25, 0, 0, 0, 1, 1};
        QTest::newRow("show at its end") << show << true << 1.5 << QList<double>{1, 0, 0, 0, 1, 1};
        // Half of the 2 s gives half of the offset, 0.2 and -0.1 becoming 0.1 and -0.05. The next
        // row shows that the shape keeps the full offset afterwards.
        QTest::newRow("move half-way") << move << false << 1.0 << QList<double>{1, 0, 0.1, -0.05, 1, 1};
        QTest::newRow("move after its end") << move << false << 5.0 << QList<double>{1, 0, 0.2, -0.1, 1, 1};
        // An effect without duration has no progress to divide by. At the very moment of the click
        // the shape still has its old state, and a millisecond later the final one.
        QTest::newRow("0 s show at its start") << instant << true << 0.0 << QList<double>{0, 0, 0, 0, 1, 1};
        // Zero seconds a turn gives no speed, so the angle has to stay a plain 0 instead of
        // becoming infinite or NaN.
        QTest::newRow("0 s spin stands still")
            << action("spin", "s", 0) << false << 0.5 << QList<double>{1, 0, 0, 0, 1, 1};
        QTest::newRow("0 s show just after") << instant << true << 0.001 << QList<double>{1, 0, 0, 0, 1, 1};
        // Left and right wipes run along wipeX and up and down ones along wipeY; after 1 of 2 s
        // the axis in question is at 0.5 and the other stays at 1.
        QTest::newRow("wipe left half-way")
            << action("wipe(left)", "s", 2) << false << 1.0 << QList<double>{1, 0, 0, 0, 0.5, 1};
        QTest::newRow("wipe down half-way")
            << action("wipe(down)", "s", 2) << false << 1.0 << QList<double>{1, 0, 0, 0, 1, 0.5};
        // 1.5 of 2 s is three quarters of the way, so 1 - 0.75 leaves an opacity of 0.25.
        QTest::newRow("hide fades out") << action("hide", "s", 2) << false << 1.5 << QList<double>{0.25, 0, 0, 0, 1, 1};
    }
    void posesFollowTheirEffects() {
        QFETCH(SlideAction, effect);
        QFETCH(bool, hidden);
        QFETCH(double, after);
        QFETCH(QList<double>, pose);
        Playing playing(shapePage(effect, hidden));
        const double start = playing.now();
        playing.playback->click(QPointF(0.5, 0.5), start);  // the trigger is not the shape it shows
        // The pose is worked out for the time passed in, so the clock stays where it is.
        const LayerPose at = playing.playback->pose("s", start + after);
        // The order must match the pose column of the data, because the values are compared by
        // position.
        const QList<double> got{at.opacity, at.angle, at.dx, at.dy, at.wipeX, at.wipeY};
        for (int i = 0; i < 6; ++i) QVERIFY2(std::abs(got[i] - pose[i]) < 1e-9, qPrintable(QString::number(got[i])));
    }

    // Clicking a trigger that has already fired changes the revision but starts nothing. A new
    // visit hides the shape again, forgets the busy time and lets the trigger fire once more.
    void aTriggerFiresOncePerVisit() {
        Playing playing(
            {SlidePlan{.base = 0, .buttons = {trigger("t", {action("show", "s", 1)})}, .initiallyHidden = {"s"}}});
        SlidePlayback& playback = *playing.playback;
        const double first = playing.now();
        playback.click(QPointF(0.5, 0.5), first);
        const QUuid revision = playback.revision();
        playback.click(QPointF(0.5, 0.5), first + 0.5);
        QVERIFY(playback.revision() != revision);              // the press is seen
        QCOMPARE(playback.pose("s", first + 1).opacity, 1.0);  // but the effect did not restart
        QCOMPARE(playback.busyUntil(), first + 1);
        playing.turn(0);  // the same page again: a new visit
        QCOMPARE(playback.busyUntil(), 0.0);
        QCOMPARE(playback.pose("s", first + 1).opacity, 0.0);
        playback.click(QPointF(0.5, 0.5), first + 2);
        // Half a second after the second start of a 1 s show. The effect is measured from the new
        // click and nothing of the first visit is left in it.
        QCOMPARE(playback.pose("s", first + 2.5).opacity, 0.5);
    }

    // The wheel makes a turn in 4 s, so 90° a second. Unlike a show, its trigger may fire again
    // within the same visit once the spin has been stopped.
    void aSpinRunsUntilAnyClickStopsIt() {
        Playing playing(
            {SlidePlan{.base = 0, .buttons = {trigger("t", {action("spin", "w", 4)}, QRectF(0, 0, 0.2, 0.2))}}});
        SlidePlayback& playback = *playing.playback;
        const double t = playing.now();
        playback.click(QPointF(0.1, 0.1), t);
        // A spin has no end of its own, so the playback counts as busy without limit until a click
        // sets one.
        QCOMPARE(playback.busyUntil(), std::numeric_limits<double>::infinity());
        playback.click(QPointF(0.9, 0.9), t + 1);  // outside every button: still stops it
        QCOMPARE(playback.busyUntil(), t + 1);
        // Two seconds after the stop the angle is still that of the one second it ran.
        QCOMPARE(playback.pose("w", t + 3).angle, 90.0);
        playback.click(QPointF(0.1, 0.1), t + 2);  // no spin runs: the trigger fires again
        QCOMPARE(playback.busyUntil(), std::numeric_limits<double>::infinity());
        // The restart at t + 2 counts from 0°, so one second gives 90°; going on from the stopped
        // angle would give 180°.
        QCOMPARE(playback.pose("w", t + 3).angle, 90.0);
        playback.click(QPointF(0.1, 0.1), t + 4);  // a click on the trigger itself stops it too
        QCOMPARE(playback.busyUntil(), t + 4);
        QCOMPARE(playback.pose("w", t + 9).angle, 180.0);
        QCOMPARE(playing.clock.pendingCount(), 0);  // no settle task for a stopped spin's time
    }

    // A later spin and its stop must not reach back to a wheel that has already stopped. Both
    // wheels turn 90° a second.
    void aStoppedWheelStaysWhereItStopped() {
        const SlideButton left = trigger("l", {action("spin", "a", 4)}, QRectF(0, 0, 0.5, 1));
        const SlideButton right = trigger("r", {action("spin", "b", 4)}, QRectF(0.5, 0, 0.5, 1));
        Playing playing({SlidePlan{.base = 0, .buttons = {left, right}}});
        SlidePlayback& playback = *playing.playback;
        const double t = playing.now();
        playback.click(QPointF(0.2, 0.5), t);
        playback.click(QPointF(0.2, 0.5), t + 1);  // wheel a stops at 90°
        playback.click(QPointF(0.8, 0.5), t + 2);  // wheel b starts
        QCOMPARE(playback.pose("a", t + 3).angle, 90.0);
        QCOMPARE(playback.pose("b", t + 3).angle, 90.0);
        playback.click(QPointF(0.8, 0.5), t + 4);  // wheel b stops at 180°
        // If the click at t + 4 had moved the stop of wheel a as well, it would have run 4 s, a
        // full turn, and stand at 0°.
        QCOMPARE(playback.pose("a", t + 8).angle, 90.0);
        QCOMPARE(playback.pose("b", t + 8).angle, 180.0);
    }

    // Both buttons cover the whole slide, so their order in the plan decides. A button's id is
    // also the id of its shape, and while that shape is hidden the click falls through to the
    // button below.
    void theLaterButtonWinsUnlessItsShapeIsHidden_data() {
        QTest::addColumn<bool>("laterHidden");
        QTest::addColumn<int>("page");
        QTest::newRow("later visible") << false << 2;
        QTest::newRow("later hidden") << true << 1;
    }
    void theLaterButtonWinsUnlessItsShapeIsHidden() {
        QFETCH(bool, laterHidden);
        QFETCH(int, page);
        SlidePlan plan{.base = 0, .buttons = {jump("early", 1), jump("late", 2)}};
        if (laterHidden) plan.initiallyHidden.insert("late");
        Playing playing({plan, SlidePlan{.base = 1}, SlidePlan{.base = 2}});
        playing.playback->click(QPointF(0.5, 0.5), playing.now());
        // The click sets the target directly; the index follows once the frame is there, so only
        // that needs waiting for.
        QCOMPARE(playing.playback->targetIndex(), page);
        QTRY_COMPARE(playing.playback->index(), page);
    }

    // The left and top edges belong to a button. A press on a jump to page 7 of a one-page deck
    // still counts as a press and changes the revision, but asks for no page.
    void buttonEdgesAndJumpsOutsideTheDeck() {
        Playing playing({SlidePlan{.base = 0, .buttons = {jump("out", 7, QRectF(0.5, 0.5, 0.5, 0.5))}}});
        SlidePlayback& playback = *playing.playback;
        const QUuid revision = playback.revision();
        playback.click(QPointF(0.4, 0.6), playing.now());  // left of its left edge: no press
        QCOMPARE(playback.revision(), revision);
        playback.click(QPointF(0.5, 0.5), playing.now());  // on its top-left corner: pressed, no page
        QVERIFY(playback.revision() != revision);
        QCOMPARE(playback.targetIndex(), 0);
    }

    // The busy time is the latest end of all running effects, here the larger of t + 5 and t + 2,
    // whatever order they are started in.
    void aShortEffectDoesNotShortenTheBusyTime() {
        const SlideButton longer = trigger("a", {action("show", "x", 5)}, QRectF(0, 0, 0.5, 1));
        const SlideButton shorter = trigger("b", {action("show", "y", 2)}, QRectF(0.5, 0, 0.5, 1));
        Playing playing({SlidePlan{.base = 0, .buttons = {longer, shorter}}});
        SlidePlayback& playback = *playing.playback;
        const double t = playing.now();
        playback.click(QPointF(0.2, 0.5), t);
        playback.click(QPointF(0.8, 0.5), t);
        QCOMPARE(playback.busyUntil(), t + 5);
        playing.clock.advance(4.9);
        QCOMPARE(playback.busyUntil(), t + 5);
        playing.clock.advance(0.1);
        // Reaching the end on the clock settles the page and sets the busy time back to 0, with no
        // click or turn needed.
        QCOMPARE(playback.busyUntil(), 0.0);
    }

    // A jump to the page on screen is a full turn and not a no-op: effects already shown are
    // undone and the hidden shapes are hidden again.
    void aJumpToTheCurrentPageStartsANewVisit() {
        const SlideButton show = trigger("t", {action("show", "s", 1)}, QRectF(0, 0, 0.5, 1));
        Playing playing({SlidePlan{
            .base = 0, .buttons = {show, jump("here", 0, QRectF(0.5, 0, 0.5, 1))}, .initiallyHidden = {"s"}}});
        SlidePlayback& playback = *playing.playback;
        const double t = playing.now();
        playback.click(QPointF(0.2, 0.5), t);
        QCOMPARE(playback.pose("s", t + 1).opacity, 1.0);
        playback.click(QPointF(0.8, 0.5), t);
        QCOMPARE(playback.targetIndex(), 0);
        // The target is 0 before and after the jump, so the number of turns is what tells that the
        // new visit has begun.
        QTRY_COMPARE(playing.turns, 1);
        QCOMPARE(playback.pose("s", t + 1).opacity, 0.0);
        QCOMPARE(playback.busyUntil(), 0.0);
    }

    // The views' copies of a frame are made before the frame is shown: the
    // first page by the opening, a turn's page by the turn, a warmed one ahead.
    void openComesBackWithCopiesForTheViewports() {
        // No QTRY is needed, since the copy is ready when the opening returns.
        Playing playing(3, {square});
        QCOMPARE(fittedPage(*playing.playback, squareCanvas), 0);
        // Copies are made only for sizes some viewport asks for; the playback without viewports
        // therefore has none at all.
        QCOMPARE(playing.playback->fitted(wideCanvas), nullptr);
        Playing bare(3);
        QCOMPARE(bare.playback->fitted(squareCanvas), nullptr);
    }

    // The opening warms page 1 but not page 4, so the rows cover a frame that is ready, one that
    // has to be fetched and one that is late.
    void aTurnShowsItsPageWithTheViewsCopies_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("delay");
        QTest::newRow("a warmed neighbour") << 1 << 0.0;
        QTest::newRow("a page nobody warmed") << 4 << 0.0;
        QTest::newRow("a page still rendering") << 4 << 0.5;
    }
    void aTurnShowsItsPageWithTheViewsCopies() {
        QFETCH(int, page);
        QFETCH(double, delay);
        Playing playing(6);
        QObject guest, monitor;
        playing.playback->setViewport(&guest, wide);
        playing.playback->setViewport(&monitor, square);
        // Waits until page 0 has both copies, so that whatever the slot below finds belongs to the
        // turn and not to the setting of the viewports.
        QTRY_VERIFY(playing.playback->fitted(wideCanvas) && playing.playback->fitted(squareCanvas));
        playing.frames->delayAll(delay);
        QList<int> shown;
        // Looks the copies up while the signal is being sent. A copy finished only afterwards
        // would be recorded as -1, and a second frameChanged would make the list longer than two.
        connect(playing.playback.get(), &SlidePlayback::frameChanged, this, [&] {
            shown << fittedPage(*playing.playback, wideCanvas) << fittedPage(*playing.playback, squareCanvas);
        });
        QVERIFY(playing.playback->go(page));
        playing.clock.advance(delay);
        QTRY_COMPARE(playing.turns, 1);
        QCOMPARE(shown, (QList<int>{page, page}));
    }

    // With a view attached a turn also has to make a copy, and this step must neither swallow the
    // failure of a page nor let an overtaken turn through.
    void aTurnWithViewsStillFailsAndCancels() {
        Playing playing(5);
        QObject view;
        playing.playback->setViewport(&view, square);
        playing.frames->failing.insert(3);
        QVERIFY(playing.playback->go(3));
        QTRY_COMPARE(playing.playback->pageError(), std::optional(QStringLiteral("这一页的画面读取失败。")));
        QCOMPARE(playing.playback->index(), 0);
        playing.frames->delayAll(0.5);
        QVERIFY(playing.playback->go(4));
        QVERIFY(playing.playback->go(2));
        playing.clock.advance(0.5);
        QTRY_COMPARE(playing.playback->index(), 2);
        // Of the three turns only the one to page 2 completed; the failed one and the overtaken
        // one are not counted.
        QCOMPARE(playing.turns, 1);
        QCOMPARE(playing.frames->cancelled(), 1);  // the turn to 4
        QTRY_COMPARE(fittedPage(*playing.playback, squareCanvas), 2);
    }

    // A copy lives as long as some view shows the page at its size.
    void copiesFollowTheViews() {
        Playing playing(3);
        QObject guest;
        // Owned through a pointer so that the view can be destroyed in the middle of the test.
        auto monitor = std::make_unique<QObject>();
        playing.playback->setViewport(&guest, square);
        playing.playback->setViewport(monitor.get(), square);
        QTRY_COMPARE(fittedPage(*playing.playback, squareCanvas), 0);
        // Set up after the first copy exists, so the single signal counted below is the one for
        // the wide copy.
        QSignalSpy made(playing.playback.get(), &SlidePlayback::fittedChanged);
        playing.playback->setViewport(&guest, wide);
        QCOMPARE(fittedPage(*playing.playback, squareCanvas), 0);  // the monitor still shows it so
        QTRY_COMPARE(fittedPage(*playing.playback, wideCanvas), 0);
        QCOMPARE(made.count(), 1);
        // Destroying the view object is enough to withdraw its viewport. It was the last to use
        // the square size, so that copy is gone at once while the guest's stays.
        monitor.reset();
        QCOMPARE(playing.playback->fitted(squareCanvas), nullptr);
        QCOMPARE(fittedPage(*playing.playback, wideCanvas), 0);
        playing.turn(1);  // a warmed neighbour, copied for the guest alone
        QCOMPARE(fittedPage(*playing.playback, wideCanvas), 1);
        QCOMPARE(playing.playback->fitted(squareCanvas), nullptr);
    }

    // Over the real renderer: pages turned to and fro between warmed
    // neighbours are never drawn again.
    void turningBetweenWarmedPagesRendersNothing() {
        SlideFixture fixture;
        const QString file = fixture.path("small.pdf");
        QVERIFY(SlideFixture::writePdf(file, {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan}, QSizeF(240, 135)));
        ManualClock clock;
        // Kept from inside the factory, because the playback does not hand out its renderer and
        // the test needs its count of renderings.
        std::shared_ptr<SlideRenderer> renderer;
        auto future = SlidePlayback::open(PreparedSlides{QUrl::fromLocalFile(file), std::nullopt}, clock,
                                          [&renderer](const PreparedSlides& slides) {
                                              auto made = SlideRenderer::make(slides);
                                              renderer = std::static_pointer_cast<SlideRenderer>(made);
                                              return made;
                                          });
        QTRY_VERIFY(future.isFinished());
        std::shared_ptr<SlidePlayback> playback = future.result();
        QCOMPARE(playback->frame().base.pixelColor(10, 10), QColor(Qt::red));
        QVERIFY(playback->go(1));
        QTRY_COMPARE(playback->index(), 1);
        // The neighbour is warmed after the turn has completed, so the count may still be rising
        // and has to be waited for.
        QTRY_COMPARE(renderer->renders(), 3);  // 0, 1, and 2 warmed (0 was there already)
        QVERIFY(playback->go(2));
        QTRY_COMPARE(playback->index(), 2);
        QTRY_COMPARE(renderer->renders(), 4);  // 3 warmed
        // Every page now turned to is in the cache, so the requests never reach the worker.
        for (int page : {1, 2, 1}) {
            QVERIFY(playback->go(page));
            QTRY_COMPARE(playback->index(), page);
        }
        QCOMPARE(renderer->renders(), 4);
        QCOMPARE(playback->frame().base.pixelColor(10, 10), QColor(Qt::green));
    }

    // An interactive deck prepared by LibreOffice: its jump button turns the
    // page, and the page's layers come out of their black and white pages.
    void anInteractiveDeckPlaysItsButtonsAndLayers() {
        // Preparing the deck runs LibreOffice, so without it the test is skipped instead of
        // failing.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) QSKIP("LibreOffice is not installed");
        SlideFixture fixture;
        fixture.isolate();
        const QRectF jumpBox(0.05, 0.1, 0.1, 0.1), triggerBox(0.05, 0.7, 0.1, 0.1);
        const QRectF layerBox(0.5, 0.3, 0.3, 0.3), halfBox(0.1, 0.3, 0.2, 0.2);
        PptxBuilder deck;
        deck.slide({deck.shape(2, jumpBox, Qt::red, PptxBuilder::jumpLink("nextslide"))});
        // Shape 2 is the button and shapes 3 and 4 are what its trigger shows, one opaque and one
        // half transparent. The checks below find the layers under these ids.
        deck.slide({deck.shape(2, triggerBox, Qt::blue), deck.shape(3, layerBox, QColor(20, 180, 40)),
                    deck.shape(4, halfBox, QColor(31, 191, 31), {}, 0, 50000)},
                   PptxBuilder::timing({PptxBuilder::trigger(
                       2, {PptxBuilder::effect({.target = 3}), PptxBuilder::effect({.target = 4})})}));
        const QString file = fixture.path(QStringLiteral("interactive.pptx"));
        QVERIFY(deck.write(file));
        const PreparedSlides prepared = InteractiveDeck::prepare(QUrl::fromLocalFile(file));
        QVERIFY(prepared.pages);

        ManualClock clock;
        auto future = SlidePlayback::open(prepared, clock);
        // Real rendering may take longer than the default wait, so ten seconds are allowed here
        // and for the turn.
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
        std::shared_ptr<SlidePlayback> playback = future.result();
        QCOMPARE(playback->frame().base.size(), QSize(3840, 2160));
        playback->click(jumpBox.center(), clock.now());
        QCOMPARE(playback->targetIndex(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(playback->index(), 1, 10000);
        const SlideFrame& frame = playback->frame();
        // Only the animated shapes become layers. The button, shape 2, has no effect on it and
        // stays part of the base.
        QCOMPARE(QSet<QString>(frame.art.keyBegin(), frame.art.keyEnd()), (QSet<QString>{"3", "4"}));
        for (const SlideLayer& layer : prepared.pages->at(1).layers)  // each cut to its box at 1920 × 1080
            QCOMPARE(frame.art[layer.id].size(), layerPixels(layer.box, 1920, 1080).size());
        // The centre is read because it lies far from the blended pixels at the edges; the colour
        // is given some room for the way through the PDF.
        const QColor solid = frame.art["3"].pixelColor(frame.art["3"].rect().center());
        QCOMPARE(solid.alpha(), 255);
        QVERIFY(std::abs(solid.green() - 180) < 16);
        // Half of 255 is about 128, which shows that transparency survives being cut from the
        // black and white pages.
        const QColor half = frame.art["4"].pixelColor(frame.art["4"].rect().center());
        QVERIFY2(std::abs(half.alpha() - 128) < 8, qPrintable(QString::number(half.alpha())));
        // The shapes start hidden and the trigger shows them.
        QCOMPARE(playback->pose("3", clock.now()).opacity, 0.0);
        playback->click(triggerBox.center(), clock.now());
        QVERIFY(playback->busyUntil() > clock.now());
        // A minute later is far beyond the end of the effect, so its exact length does not matter.
        QCOMPARE(playback->pose("3", clock.now() + 60).opacity, 1.0);
    }
};

// Runs the tests with a QCoreApplication, whose event loop the QTRY macros turn while they wait.
QTEST_GUILESS_MAIN(SlidePlaybackTest)
#include "tst_slide_playback.moc"
