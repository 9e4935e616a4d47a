/*
 * Drives the rehearsal sheet through its buttons and checks that a practice draw runs like a real
 * one while the project it was given keeps its raffle. Each test builds a project, hands it to a
 * PracticeRig with a manual clock, and presses "draw" once to roll and once more to reveal.
 * Results are read from the sheet's labels, its model and its rehearsal show, which have to agree
 * with one another. Reset returns the model to the raffle the sheet started with.
 */
#include "platform/Clock.h"
#include "raffle_panel/RafflePractice.h"
#include "raffle_screen/RaffleScreen.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Zero-padded to three digits, so text order equals number order up to 999: "009" sorts before
// "010".
QStringList numbers(int count) {
    QStringList made;
    for (int n = 1; n <= count; ++n) made.append(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
    return made;
}

// Passing nullopt gives a project that has no raffle at all, which differs from one with an empty
// raffle.
Project withRaffle(std::optional<Raffle> raffle) {
    Project project;
    project.name = QStringLiteral("周末婚礼");
    project.raffle = std::move(raffle);
    return project;
}

Raffle roster(int tickets, qint64 batch) {
    Raffle raffle;
    raffle.tickets = numbers(tickets);
    raffle.batches[raffle.tier] = batch;
    return raffle;
}

// The clock and the motion setting are declared before the sheet, so they are destroyed after it.
// Keep that order: the sheet goes on reading the clock that the tests advance.
struct PracticeRig {
    ManualClock clock;
    ManualMotionSetting motion;
    std::unique_ptr<RafflePractice> sheet;

    explicit PracticeRig(const Project& project, double aspect = 16.0 / 9.0) {
        sheet = std::make_unique<RafflePractice>(clock, motion, project, aspect);
        sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(sheet.get()));
    }
    QString text(const char* name) const { return sheet->findChild<QLabel*>(name)->text(); }
    QString drawTitle() const { return sheet->findChild<QPushButton*>("draw")->text(); }
    void press(const char* name) { QTest::mouseClick(sheet->findChild<QPushButton*>(name), Qt::LeftButton); }
};

}  // namespace

class TestRafflePractice : public QObject {
    Q_OBJECT
  private slots:
    void refusalsLeaveTheScreenAsItWas_data() {
        QTest::addColumn<std::optional<Raffle>>("raffle");
        QTest::newRow("project without a raffle") << std::optional<Raffle>();
        // Both tickets have already won in one round, so nothing is left to draw although the
        // batch asks for two.
        Raffle exhausted = roster(2, 2);
        DrawRound everyone;
        everyone.label = exhausted.tier;
        everyone.winners = exhausted.tickets;
        exhausted.rounds.append(everyone);
        QTest::newRow("every ticket drawn") << std::optional(exhausted);
    }
    void refusalsLeaveTheScreenAsItWas() {
        QFETCH(std::optional<Raffle>, raffle);
        PracticeRig rig(withRaffle(raffle));
        // Without a raffle the sheet works on an empty default one, so both rows start with 0
        // numbers left.
        QCOMPARE(rig.sheet->model(), raffle.value_or(Raffle()));
        QCOMPARE(rig.text("notice"), QStringLiteral("仅本机 · 正式记录不变"));
        QCOMPARE(rig.text("remaining"), QStringLiteral("余 0 号"));
        // A copy taken before the press; the refused draw must leave both the sheet's show and the
        // screen's show equal to it.
        const RaffleShow before = *rig.sheet->rehearsalShow();
        rig.press("draw");
        QCOMPARE(rig.sheet->notice(), QStringLiteral("当前奖项没有可用号码或剩余份数。"));
        QCOMPARE(rig.text("notice"), QStringLiteral("当前奖项没有可用号码或剩余份数。"));
        QCOMPARE(*rig.sheet->rehearsalShow(), before);
        QCOMPARE(rig.sheet->findChild<RaffleScreen*>()->show(), before);
        // A later second press is refused in the same way, and only the reset brings the usual
        // notice back.
        rig.clock.advance(5);
        rig.press("draw");
        QCOMPARE(rig.text("notice"), QStringLiteral("当前奖项没有可用号码或剩余份数。"));
        rig.press("reset");
        QCOMPARE(rig.text("notice"), QStringLiteral("仅本机 · 正式记录不变"));
    }

    // Ten tickets at two per round: the count goes 10, 8, 6, 4 over three reveals, then back to 10
    // on reset.
    void revealsLowerTheCountUntilReset() {
        const Raffle raffle = roster(10, 2);
        const Project project = withRaffle(raffle);
        PracticeRig rig(project);
        QCOMPARE(rig.text("remaining"), QStringLiteral("余 10 号"));
        QCOMPARE(rig.drawTitle(), QStringLiteral("彩排抽取"));
        QCOMPARE(rig.sheet->rehearsalShow()->phase, RaffleShow::Phase::ready);
        QStringList winners;
        for (int reveal = 1; reveal <= 3; ++reveal) {
            // Moving the clock gives each roll its own start time: 1, 4 and 7 after the beginning.
            // A show that kept an old time would fail the comparison below.
            rig.clock.advance(1);
            rig.press("draw");
            const RaffleShow rolling = *rig.sheet->rehearsalShow();
            QCOMPARE(rolling.phase, RaffleShow::Phase::rolling);
            QCOMPARE(rolling.count, 2);
            QCOMPARE(rolling.time, rig.clock.now());
            // A rolling show has no round to point at yet; the id appears with the reveal, taken
            // from the model's last round.
            QVERIFY(!rolling.roundID);
            // The whole remaining pool rolls, in a fresh order.
            QStringList rolled = rolling.numbers;
            // available() lists tickets in ascending order, so the shuffled pool is sorted before
            // comparing. This checks the content and not the shuffle.
            rolled.sort();
            QCOMPARE(rolled, rig.sheet->model().available());
            QCOMPARE(rig.drawTitle(), QStringLiteral("停止并揭晓"));

            rig.clock.advance(2);
            rig.press("draw");
            const RaffleShow result = *rig.sheet->rehearsalShow();
            QCOMPARE(result.phase, RaffleShow::Phase::result);
            QCOMPARE(result.numbers.size(), 2);
            QCOMPARE(result.roundID, std::optional(rig.sheet->model().rounds.last().id));
            QCOMPARE(result.numbers, rig.sheet->model().rounds.last().winners);
            QCOMPARE(result.pending, rig.sheet->model().reminderTickets());
            QCOMPARE(rig.drawTitle(), QStringLiteral("彩排抽取"));
            winners += result.numbers;
            QCOMPARE(rig.text("remaining"), QStringLiteral("余 %1 号").arg(10 - 2 * reveal));
        }
        // Three rounds of two give six winners; a set of size 6 proves that no ticket won twice.
        QCOMPARE(QSet<QString>(winners.begin(), winners.end()).size(), 6);
        QCOMPARE(rig.text("notice"), QStringLiteral("仅本机 · 正式记录不变"));

        rig.press("reset");
        QCOMPARE(rig.sheet->model(), raffle);
        QCOMPARE(rig.sheet->rehearsalShow()->phase, RaffleShow::Phase::ready);
        QCOMPARE(rig.text("remaining"), QStringLiteral("余 10 号"));
        QCOMPARE(rig.drawTitle(), QStringLiteral("彩排抽取"));
        // The sheet's project still carries the raffle it was given; the rehearsed rounds lived in
        // the model.
        QCOMPARE(rig.sheet->project().raffle, project.raffle);
    }

    void canvasKeepsTheGuestShape_data() {
        QTest::addColumn<double>("aspect");
        QTest::newRow("21:9") << 21.0 / 9.0;
        QTest::newRow("16:9") << 16.0 / 9.0;
        QTest::newRow("4:3") << 4.0 / 3.0;
    }
    // The sheet measures 800 by 525 for every aspect, so the canvas has to fit its own shape
    // inside. The lower bound of 100 catches a collapsed canvas, and the 0.02 tolerance allows for
    // whole-pixel sizes: 533 by 300 gives 1.777 for 16:9.
    void canvasKeepsTheGuestShape() {
        QFETCH(double, aspect);
        PracticeRig rig(withRaffle(roster(4, 1)), aspect);
        QCOMPARE(rig.sheet->size(), QSize(800, 525));
        const QWidget* canvas = rig.sheet->findChild<RaffleScreen*>("practiceScreen");
        QVERIFY(canvas->isVisible());
        QVERIFY(canvas->height() <= RafflePractice::canvasHighest);
        QVERIFY(canvas->height() > 100);
        QVERIFY(std::abs(double(canvas->width()) / canvas->height() - aspect) < 0.02);
        if (aspect > 2) QVERIFY(canvas->width() > 2 * canvas->height());
    }

    void backgroundIsDecodedOnceAndKeptAcrossResets() {
        QTemporaryDir dir;
        // The unusual 64 by 32 size identifies this very picture in the checks below.
        QImage photo(64, 32, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        const QString file = dir.filePath("hall.png");
        QVERIFY(photo.save(file));
        Raffle raffle = roster(4, 1);
        raffle.background = QUrl::fromLocalFile(file);
        PracticeRig rig(withRaffle(raffle));
        // The image may arrive after the sheet is shown, so this is retried. The file can be
        // removed only once the decode is in.
        QTRY_VERIFY(!rig.sheet->rehearsalShow()->image.isNull());
        QCOMPARE(rig.sheet->rehearsalShow()->image.size(), QSize(64, 32));
        // The file may go away: the sheet's decode stays with it.
        QVERIFY(QFile::remove(file));
        // The reset comes in the middle of a roll here, whereas the reveal test resets after a
        // result.
        rig.press("draw");
        rig.press("reset");
        QCOMPARE(rig.sheet->rehearsalShow()->image.size(), QSize(64, 32));
        QCOMPARE(rig.sheet->findChild<RaffleScreen*>()->show().image.size(), QSize(64, 32));
    }
};

QTEST_MAIN(TestRafflePractice)
#include "tst_raffle_practice.moc"
