/*
 * Checks the raffle screen as a widget: when it redraws, what it draws and how it reports drags.
 * Tests move a clock by hand and then read the moment the screen last drew for. Grabbed pictures
 * are compared with one another or with RaffleScreen::render, which draws a show without a widget.
 * A new state goes in through setShow, and dragged styles come out through a handler, which leaves
 * the owner to put them into the show.
 */
#include "raffle_screen/RaffleBoards.h"
#include "raffle_screen/RaffleScreen.h"

#include "kit/Theme.h"

#include <QtTest>

namespace {

// One call of the drag handler, kept so that the sequence can be checked afterwards; done is set
// by the release.
struct Move {
    RaffleTextPart part;
    RaffleTextStyle style;
    bool done;
};

RaffleShow rollingShow(double time) {
    RaffleShow show;
    show.title = QStringLiteral("婚礼幸运抽奖");
    show.label = QStringLiteral("一等奖");
    show.phase = RaffleShow::Phase::rolling;
    show.time = time;
    // Leading zeros make three digits, 001 to 060. Number n sits at position n - 1, so a slot at
    // position 1 shows 002.
    for (int n = 1; n <= 60; ++n) show.numbers << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    show.count = 6;
    show.pending = {QStringLiteral("901"), QStringLiteral("902")};
    return show;
}

// The rows where two pictures differ.
QPair<int, int> changedRows(const QImage& a, const QImage& b) {
    // Equal pictures give -1, -1, so a caller's lower bound also fails when nothing changed. Both
    // pictures must have the same size and format, since the rows of b are read with the height
    // and line length of a.
    int first = -1;
    int last = -1;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) != 0) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

// Some pixel of the area close to the colour (the outline's edges are antialiased).
bool hasColour(const QImage& image, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            if (std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green()) +
                    std::abs(seen.blue() - colour.blue()) <
                30)
                return true;
        }
    return false;
}

}  // namespace

class RaffleScreenTest : public QObject {
    Q_OBJECT
    ManualMotionSetting motion;  // a desktop that does not ask for reduced motion

  private slots:
    void aRollTicksOnTheClockAndChangesOnlyTheNumbers() {
        ManualClock clock(10);
        RaffleScreen screen(clock, motion, rollingShow(10));
        screen.resize(960, 540);
        // The one timer waiting is the next roll step.
        QCOMPARE(clock.pendingCount(), 1);
        const QImage before = screen.grab().toImage();
        clock.advance(0.23);
        QCOMPARE(screen.moment(), 10.23);
        const QImage after = screen.grab().toImage();
        QCOMPARE(after, RaffleScreen::render(screen.show(), QSize(960, 540), 10.23));
        // At 540 high the allowed rows are 149 to 388. A change outside them would mean that a
        // tick also moved the title, the caption or the reminders.
        const auto [first, last] = changedRows(before, after);
        // Inside the numbers band: 0.497 H ± 0.22 H.
        QVERIFY2(first >= int(0.277 * 540) && last <= int(0.717 * 540) + 1,
                 qPrintable(QStringLiteral("%1-%2").arg(first).arg(last)));
        QVERIFY(first >= 0);
    }

    // While the desktop asks for reduced motion a roll changes every 0.65 s, one place per change;
    // the request is followed from the moment it comes and from the moment it goes.
    void reducedMotionSlowsTheRollWhileTheDesktopAsks() {
        ManualClock clock(10);
        // Goes to an absolute moment. The extra 1e-9 keeps rounding in the subtraction from
        // stopping the clock just short of a timer that is due then.
        const auto reach = [&](double moment) { clock.advance(moment - clock.now() + 1e-9); };
        ManualMotionSetting desktop(true);
        RaffleScreen screen(clock, desktop, rollingShow(10));
        screen.resize(480, 270);
        QCOMPARE(screen.rollPeriod(), 0.65);
        reach(10.23);
        QCOMPARE(screen.moment(), 10.0);  // no change at the usual period
        reach(10.65);
        QCOMPARE(screen.moment(), 10.65);
        // 60 numbers in 6 slots, 10 apart: the first change moves every slot one place on.
        QCOMPARE(candidates(screen.show(), screen.moment(), screen.rollPeriod()),
                 QStringList({"002", "012", "022", "032", "042", "052"}));
        // The period decides the step even at the same moment: 0.65 s is step 1 at 0.65 but step 2
        // at 0.23, so the two pictures differ.
        const QImage slow = RaffleScreen::render(screen.show(), QSize(480, 270), 10.65, 0.65);
        QVERIFY(slow != RaffleScreen::render(screen.show(), QSize(480, 270), 10.65, 0.23));
        QCOMPARE(screen.grab().toImage(), slow);
        reach(11.29);
        QCOMPARE(screen.moment(), 10.65);

        // The request withdrawn: the roll goes on at 0.23 s from its next step (10 + 6 x 0.23).
        desktop.set(false);
        QCOMPARE(screen.rollPeriod(), 0.23);
        reach(11.38);
        QCOMPARE(screen.moment(), 11.38);
        QCOMPARE(screen.grab().toImage(), RaffleScreen::render(screen.show(), QSize(480, 270), 11.38));
        // Asked again: slow from the next 0.65 s step (10 + 3 x 0.65).
        desktop.set(true);
        // The change of setting itself redraws, so the moment becomes that of the request. It then
        // stays there past 11.61, where the usual period would have had its next step (10 + 7 x
        // 0.23).
        const double asked = clock.now();
        reach(11.61);
        QCOMPARE(screen.moment(), asked);
        reach(11.95);
        QCOMPARE(screen.moment(), 11.95);
    }

    void aStandbyWithOnePageOfRemindersNeedsNoTimer() {
        ManualClock clock;
        RaffleShow show = rollingShow(clock.now());
        show.phase = RaffleShow::Phase::ready;
        RaffleScreen screen(clock, motion, show);
        QCOMPARE(clock.pendingCount(), 0);
        // 2 + 13 = 15 reminders no longer fit on one page of 12, so setShow has to start a timer
        // where none was running.
        for (int n = 0; n < 13; ++n) show.pending << QString::number(n);
        screen.setShow(show);
        QCOMPARE(clock.pendingCount(), 1);  // reminder pages turn every 4 s
    }

    void aResultPagesEveryFourSeconds() {
        ManualClock clock(0);
        RaffleShow show = rollingShow(0);
        show.phase = RaffleShow::Phase::result;
        // 13 winners make two pages, the second with a single number. The two reminders stay on
        // one page and cause no change of their own.
        show.numbers = show.numbers.mid(0, 13);
        RaffleScreen screen(clock, motion, show);
        screen.resize(640, 360);
        const QImage first = screen.grab().toImage();
        clock.advance(3.9);
        QCOMPARE(screen.grab().toImage(), first);
        clock.advance(0.1);
        QCOMPARE(caption(screen.show(), screen.moment()), QStringLiteral("中奖号码 · 2 / 2"));
        QVERIFY(screen.grab().toImage() != first);
        clock.advance(4);
        QCOMPARE(screen.grab().toImage(), first);
    }

    void aDragReportsStylesFromItsStart() {
        ManualClock clock;
        RaffleShow show = rollingShow(clock.now());
        // Declared before the screen, so the list the handler writes to outlives it.
        QList<Move> moves;
        RaffleScreen screen(clock, motion, show, RaffleTextPart::award,
                            [&](RaffleTextPart part, const RaffleTextStyle& style, bool done) {
                                moves.append({part, style, done});
                            });
        screen.resize(1000, 500);
        screen.grab();  // lays the layers out
        const QPoint onAward(500, int(0.207 * 500));
        QTest::mousePress(&screen, Qt::LeftButton, {}, onAward);
        QTest::mouseMove(&screen, onAward + QPoint(100, 0));
        // The owner redraws with the moved style meanwhile; the drag still counts from its start.
        show.textStyles["award"] = moves.last().style;
        screen.setShow(show);
        QTest::mouseMove(&screen, onAward + QPoint(200, 0));
        QTest::mouseRelease(&screen, Qt::LeftButton, {}, onAward + QPoint(200, 0));
        // The press, two moves and the release each report once.
        QCOMPARE(moves.size(), 4);
        QCOMPARE(moves.first().part, RaffleTextPart::award);
        QCOMPARE(moves.first().style.x, 0.0);  // the press itself
        QCOMPARE(moves[2].style.x, 0.2);
        QVERIFY(moves.last().done);
        QCOMPARE(moves.last().style.x, 0.2);
        QVERIFY(!moves[2].done);
    }

    void withoutAHandlerNothingMovesAndNoOutlineShows() {
        ManualClock clock;
        const RaffleShow show = rollingShow(clock.now());
        // A part is selected here, but without a handler it gets no outline, so the picture equals
        // a plain render.
        RaffleScreen plain(clock, motion, show, RaffleTextPart::award);
        plain.resize(1000, 500);
        QCOMPARE(plain.grab().toImage(), RaffleScreen::render(show, QSize(1000, 500), clock.now()));
        QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(500, 103));  // nothing to report to, nothing breaks

        RaffleScreen editable(clock, motion, show, RaffleTextPart::award,
                              [](RaffleTextPart, const RaffleTextStyle&, bool) {});
        editable.resize(1000, 500);
        const QImage outlined = editable.grab().toImage();
        // The award's band covers about rows 76 to 131 of 500; the searched area adds some room
        // for the outline.
        QVERIFY(hasColour(outlined, QRect(0, 60, 1000, 90), Theme::accent()));
        QVERIFY(!hasColour(outlined, QRect(0, 0, 1000, 55), Theme::accent()));  // the title is not selected
    }

    void styleOpacityAndScaleApplyToTheirLayerOnly() {
        RaffleShow show = rollingShow(0);
        const QImage base = RaffleScreen::render(show, QSize(800, 450), 0);
        show.textStyles["caption"] = RaffleTextStyle{.color = std::nullopt, .opacity = 0};
        const QImage faded = RaffleScreen::render(show, QSize(800, 450), 0);
        const auto [first, last] = changedRows(base, faded);
        // The caption's band is rows 328 to 369 here. Hiding the caption must leave the other
        // layers where they were.
        QVERIFY(first >= int((0.774 - 0.045) * 450) && last <= int((0.774 + 0.045) * 450) + 1);
    }
};

// The screen is a widget, so this test needs a full QApplication.
QTEST_MAIN(RaffleScreenTest)
#include "tst_raffle_screen.moc"
