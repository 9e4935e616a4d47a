/*
 * Fills in the ticket generator sheet by mouse and keyboard and checks what reaches the stored
 * roster and rule. Most tests build the sheet themselves around a save callback that calls
 * storeGeneration() on the rig's controller; one goes through the real panel to cover opening and
 * reopening. A successful save closes the sheet and leaves a message, while a refusal keeps it
 * open with its reason. Rules hold their numbers as typed text, so the tests compare strings.
 */
#include "raffle_panel/GenerationSave.h"
#include "raffle_panel/PanelRig.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RaffleSteps.h"
#include "raffle_panel/TicketGenerator.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Expected word for word, both when this project's round rolls and when another project's does.
const QString revealFirst = QStringLiteral("请先停止并揭晓本轮抽奖。");

}  // namespace

// The ticket generator sheet over its own copy of the rule, and the panel's
// save that adds its numbers to the roster.
class TicketGeneratorTest : public QObject {
    Q_OBJECT

    struct Rig : RaffleRig {
        // Replaced by each open(). The lookup helpers below go through it, so they need an earlier
        // open(), and widget pointers from a previous sheet must not be kept.
        std::unique_ptr<TicketGenerator> sheet;

        explicit Rig(int tickets = 0) : RaffleRig(tickets) {}

        // The sheet as the panel opens it: the stored rule and the panel's save.
        TicketGenerator& open() {
            // A project without a raffle falls back to the rule of a default Raffle, so the sheet
            // can open before anything has been stored.
            sheet = std::make_unique<TicketGenerator>(
                desk().project().raffle.value_or(Raffle()).rule,
                [this](const TicketRule& rule, const QStringList& numbers) { storeGeneration(desk(), rule, numbers); });
            sheet->show();
            return *sheet;
        }
        template <typename W = QWidget>
        W* find(const QString& name) {
            // Aborts with the missing name, so a renamed widget shows up as such and not as a null
            // pointer crash.
            W* found = sheet->findChild<W*>(name);
            if (!found) qFatal("no widget named %s", qPrintable(name));
            return found;
        }
        QLineEdit* field(const QString& name) { return find<QLineEdit>(name); }
        void type(const QString& name, const QString& text) {
            field(name)->clear();
            QTest::keyClicks(field(name), text);
        }
        void click(const QString& name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
        QString message() { return desk().message.get().value_or(QString()); }
        // A refusal means three things together: the sheet is still open, the error label is
        // visible, and it gives exactly this reason.
        bool refused(const QString& reason) {
            return sheet->isVisible() && find<QLabel>("generatorError")->isVisible() &&
                   find<QLabel>("generatorError")->text() == reason;
        }
    };

  private slots:
    void aNewProjectOffersTheDefaultRuleAndAddsAHundred() {
        Rig rig;
        // Removes the raffle entirely, so the defaults checked below cannot come from a stored
        // rule.
        rig.desk().mutateProject([](Project& project) { project.raffle.reset(); });
        rig.open();
        QVERIFY(rig.find<QPushButton>("generateByRange")->isChecked());
        QVERIFY(!rig.find<QPushButton>("generateByCount")->isChecked());
        QCOMPARE(rig.field("ticketStart")->text(), QStringLiteral("1"));
        QCOMPARE(rig.field("ticketEnd")->text(), QStringLiteral("100"));
        // End and count share one place and one label; only the field of the active mode is
        // visible.
        QVERIFY(rig.field("ticketEnd")->isVisible() && !rig.field("ticketCount")->isVisible());
        QCOMPARE(rig.find<QLabel>("ticketLimitLabel")->text(), QStringLiteral("截止号"));
        QVERIFY(rig.field("ticketPrefix")->text().isEmpty() && rig.field("ticketExceptions")->text().isEmpty());
        for (int digit = 0; digit <= 9; ++digit)
            QVERIFY(!rig.find<QPushButton>(QStringLiteral("skipDigit%1").arg(digit))->isChecked());
        QVERIFY(!rig.find<QLabel>("generatorError")->isVisible());
        rig.click("generateAndAdd");
        QCOMPARE(rig.sheet->result(), int(QDialog::Accepted));
        QVERIFY(!rig.sheet->isVisible());
        QCOMPARE(rig.raffle().tickets.size(), 100);
        // Numbers are padded with zeros: in the run from 1 to 100 the first ticket is 001.
        QCOMPARE(rig.raffle().tickets.first(), QStringLiteral("001"));
        QCOMPARE(rig.message(), QStringLiteral("新增 100 个号码，跳过 0 个重复号码。"));
    }

    void theSameRuleAgainAddsNothingAndIsNoFailure() {
        Rig rig;
        rig.open();
        rig.click("generateAndAdd");
        // A copy, not a reference, since it is compared with the roster after the second run.
        const QStringList roster = rig.raffle().tickets;
        rig.open();
        // All 100 numbers exist already. That still counts as success: the sheet closes, the
        // roster keeps its order, and the message reports 100 skipped.
        rig.click("generateAndAdd");
        QVERIFY(!rig.sheet->isVisible());
        QCOMPARE(rig.raffle().tickets, roster);
        QCOMPARE(rig.message(), QStringLiteral("新增 0 个号码，跳过 100 个重复号码。"));
    }

    void theModeSwitchKeepsBothTexts() {
        Rig rig;
        rig.open();
        rig.type("ticketEnd", "200");
        rig.click("generateByCount");
        QVERIFY(rig.field("ticketCount")->isVisible() && !rig.field("ticketEnd")->isVisible());
        QCOMPARE(rig.find<QLabel>("ticketLimitLabel")->text(), QStringLiteral("生成数量"));
        QCOMPARE(rig.field("ticketCount")->text(), QStringLiteral("100"));
        // Each mode now holds a text that differs from its default, so a switch that lost or mixed
        // them would show.
        rig.type("ticketCount", "50");
        rig.click("generateByRange");
        QCOMPARE(rig.field("ticketEnd")->text(), QStringLiteral("200"));
        QCOMPARE(rig.sheet->rule().end, QStringLiteral("200"));
        QCOMPARE(rig.sheet->rule().count, QStringLiteral("50"));
        QVERIFY(!rig.sheet->rule().byCount);
        rig.click("generateByCount");
        rig.click("generateAndAdd");
        // The active mode decides the result: 50 tickets by count, although the end text still
        // says 200. That unused text is stored with the rule too.
        QCOMPARE(rig.raffle().tickets.size(), 50);
        QVERIFY(rig.raffle().rule.byCount);
        QCOMPARE(rig.raffle().rule.end, QStringLiteral("200"));
    }

    void aDigitToggledOnAndOffLeavesTheRuleAsItWas() {
        Rig rig;
        rig.open();
        // A copy taken before the clicks, so the final comparison covers the whole rule and not
        // just the skipped digits.
        const TicketRule before = rig.sheet->rule();
        rig.click("skipDigit4");
        QCOMPARE(rig.sheet->rule().skipped, std::set<qint64>{4});
        rig.click("skipDigit4");
        QCOMPARE(rig.sheet->rule(), before);
    }

    void exceptionsKeepNumbersWithAnExcludedDigit() {
        Rig rig;
        rig.open();
        rig.click("skipDigit4");
        // Skipping the digit 4 would drop 4, 14, 24, 40 and others. The exceptions bring back 004
        // and 014 only, and their text is stored as typed.
        rig.type("ticketExceptions", "4, 14");
        rig.click("generateAndAdd");
        const QStringList& roster = rig.raffle().tickets;
        QVERIFY(roster.contains("004") && roster.contains("014"));
        QVERIFY(!roster.contains("024") && !roster.contains("040"));
        QCOMPARE(rig.raffle().rule.skipped, std::set<qint64>{4});
        QCOMPARE(rig.raffle().rule.exceptions, QStringLiteral("4, 14"));
    }

    // Each refusal stays in the sheet with the edits; roster and rule stay as stored.
    void aRefusedGenerationStoresNothing_data() {
        QTest::addColumn<int>("roster");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("reason");
        QTest::newRow("start no number") << 0 << "1a"
                                         << "起始号须在 0 到 99999999 之间。";
        // The trailing space is not trimmed away; it makes the start invalid just as a letter
        // does.
        QTest::newRow("start with a space") << 0 << "1 "
                                            << "起始号须在 0 到 99999999 之间。";
        // 60001 to 60100 are 100 numbers, and 49950 + 100 = 50050 passes the limit of 50000. None
        // of them may be added, not even the 50 that would fit.
        QTest::newRow("roster past its limit") << 49950 << "60001"
                                               << "每个项目最多保存 50000 个号码。";
    }
    void aRefusedGenerationStoresNothing() {
        QFETCH(int, roster);
        QFETCH(QString, start);
        QFETCH(QString, reason);
        Rig rig(roster);
        // A full copy of the raffle, so a refused run that changed only the rule would be noticed
        // as well.
        const Raffle stored = rig.raffle();
        rig.open();
        rig.type("ticketStart", start);
        rig.type("ticketEnd", "60100");
        rig.click("generateAndAdd");
        QVERIFY(rig.refused(reason));
        QCOMPARE(rig.field("ticketStart")->text(), start);
        QCOMPARE(rig.raffle(), stored);
        // Cancelling after the refusal must not store the edits either.
        rig.click("generatorCancel");
        QVERIFY(!rig.sheet->isVisible());
        QCOMPARE(rig.raffle(), stored);
    }

    void returnRunsTheGeneration() {
        Rig rig;
        rig.open();
        rig.type("ticketStart", "7");
        // Return in a field does the same as a click on the generate button: 7 to 100 gives 100 -
        // 7 + 1 = 94 tickets.
        QTest::keyClick(rig.field("ticketStart"), Qt::Key_Return);
        QVERIFY(!rig.sheet->isVisible());
        QCOMPARE(rig.raffle().tickets.size(), 94);
        QCOMPARE(rig.raffle().rule.start, QStringLiteral("7"));
    }

    // A roll started while the sheet was open: the reveal would draw from numbers
    // the guests never saw roll.
    void aGenerationWhileAnyRoundRollsIsRefused_data() {
        QTest::addColumn<bool>("here");
        QTest::newRow("this project's round") << true;
        QTest::newRow("another project's round") << false;
    }
    void aGenerationWhileAnyRoundRollsIsRefused() {
        QFETCH(bool, here);
        Rig rig(30);
        // The sheet is opened before the roll begins, so the refusal has to come at saving time
        // and not from a disabled button in the panel.
        rig.open();
        if (here) {
            rig.desk().presentRaffle(true);
        } else {
            // The show is set directly with a random project id, which cannot be that of the rig's
            // project.
            RaffleShow show;
            show.project = QUuid::createUuid();
            show.phase = RaffleShow::Phase::rolling;
            rig.desk().raffleShow = show;
        }
        // Taken after the roll has started, so the comparison at the end covers only what the
        // generation did.
        const Raffle stored = rig.raffle();
        rig.type("ticketEnd", "300");
        rig.click("generateAndAdd");
        QVERIFY(rig.refused(revealFirst));
        QCOMPARE(rig.raffle(), stored);
    }

    void eachOpeningFromThePanelStartsFromTheStoredRule() {
        // Uses the panel rig instead of the local one, because the panel's own way of opening and
        // closing the sheet is under test.
        PanelRig rig(0);
        rig.open(RaffleStep::roster);
        // Looks the sheet up again on each call, so no pointer from an earlier opening is used.
        const auto openSheet = [&] {
            rig.click("generateTickets");
            rig.settle();
            return rig.find<TicketGenerator>("ticketGenerator");
        };
        const auto start = [](TicketGenerator* sheet) { return sheet->findChild<QLineEdit*>("ticketStart"); };
        TicketGenerator* sheet = openSheet();
        // Edits the sheet's copy and then cancels. The next opening must show 1 again, not 5.
        start(sheet)->setText(QStringLiteral("5"));
        QTest::mouseClick(sheet->findChild<QPushButton*>("generatorCancel"), Qt::LeftButton);
        rig.settle();
        // Cancelling has to clear this flag in the panel's state as well as close the window.
        QVERIFY(!rig.panel->state().generating);
        sheet = openSheet();
        QCOMPARE(start(sheet)->text(), QStringLiteral("1"));
        start(sheet)->setText(QStringLiteral("7"));
        QTest::mouseClick(sheet->findChild<QPushButton*>("generateAndAdd"), Qt::LeftButton);
        rig.settle();
        QCOMPARE(rig.text("rosterCounts"), QStringLiteral("全部 94 · 可抽 94"));
        QCOMPARE(rig.desk().message.get(), std::optional(QStringLiteral("新增 94 个号码，跳过 0 个重复号码。")));
        // After a successful run the rule itself has been stored, so the third opening starts from
        // 7.
        QCOMPARE(start(openSheet())->text(), QStringLiteral("7"));
    }

    void aFailedStoreIsNotReportedAsAddedNumbers() {
        Rig rig;
        // Set before the run, so that storing the generated numbers fails.
        rig.rig->defaults.failSync = true;
        rig.open();
        rig.click("generateAndAdd");
        // The user must be told something, but not that numbers were added: the message is not
        // empty and does not begin like the success text.
        QVERIFY(!rig.message().startsWith(QStringLiteral("新增")));
        QVERIFY(!rig.message().isEmpty());
    }
};

QTEST_MAIN(TicketGeneratorTest)
#include "tst_ticket_generator.moc"
