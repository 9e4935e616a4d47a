/*
 * Clicks through the mode and award settings steps of the real panel and checks both what they
 * show and what reaches the stored raffle. Each test sets up the raffle through the desk, opens
 * the panel at one step, acts on widgets found by object name and compares the stored data with
 * the texts. Since the panel redraws at the end of the turn, a test must settle the rig after a
 * change before it reads the widgets again.
 */
#include "raffle_panel/AwardSettings.h"
#include "raffle_panel/PanelRig.h"
#include "raffle_panel/PrizeCard.h"
#include "raffle_panel/PrizeForm.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RaffleSteps.h"
#include "raffle_panel/RoundSizePicker.h"
#include "raffle_panel/TicketSelection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

DrawPrize prize(const QString& name, qint64 total, qint64 batch) {
    DrawPrize made;
    made.name = name;
    made.total = total;
    made.batch = batch;
    return made;
}

}  // namespace

// The steps "抽奖模式" and "奖项设置" in the real panel: the mode cards, the
// tier's winners per round, the prize cards and the designation row, and the
// panel's prize form and designation sheet opened from them.
class AwardSettingsTest : public QObject {
    Q_OBJECT

    struct Rig : PanelRig {
        using PanelRig::PanelRig;
        // Builds a new panel each time, so widget pointers taken from an earlier one are no longer
        // valid.
        RafflePanel& show(const QString& step) { return open(step); }
        QPushButton* button(const QString& name) { return find<QPushButton>(name); }
        AwardSettings* settings() { return find<AwardSettings>("settingsStep"); }
        QList<PrizeCard*> cards() { return settings()->findChildren<PrizeCard*>(); }
        QString cardText(PrizeCard* card, const QString& name) { return card->findChild<QLabel*>(name)->text(); }
        QPushButton* cardButton(PrizeCard* card, const QString& name) { return card->findChild<QPushButton*>(name); }
        qint64 shownRoundSize() { return settings()->findChild<RoundSizePicker*>()->value(); }
        // Replaces the whole prize list and turns advanced mode on. With chooseFirst the list must
        // not be empty, because its first id is taken; without it the chosen prize is left alone.
        void addPrizes(const QList<DrawPrize>& prizes, bool chooseFirst) {
            desk().updateRaffle([&](Raffle& raffle) {
                raffle.advanced = true;
                raffle.prizes = prizes;
                if (chooseFirst) raffle.chosen = prizes.first().id;
            });
            settle();
        }
    };

  private slots:
    // Round sizes are held within 1 to 12: a 0 is raised to 1, a 20 is cut to 12, and a 5 passes
    // unchanged.
    void aTierWithoutAStoredValueShowsOneAndWritesAreHeld_data() {
        QTest::addColumn<qint64>("written");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("zero stores 1") << qint64(0) << qint64(1);
        QTest::newRow("twenty stores 12") << qint64(20) << qint64(12);
        QTest::newRow("five stores 5") << qint64(5) << qint64(5);
    }
    void aTierWithoutAStoredValueShowsOneAndWritesAreHeld() {
        QFETCH(qint64, written);
        QFETCH(qint64, stored);
        Rig rig;
        // Only the tier is switched and no batch is stored for it, so the 1 shown below is a
        // fallback.
        rig.desk().updateRaffle([](Raffle& raffle) { raffle.tier = QStringLiteral("一等奖"); });
        rig.show(RaffleStep::settings);
        QVERIFY(rig.shown("tierSettings"));
        QVERIFY(!rig.shown("prizeSettings"));
        QCOMPARE(rig.shownRoundSize(), qint64(1));
        // Calls the step's setter directly, which lets values through that lie outside the range
        // the picker stands for.
        rig.settings()->setRoundSize(written);
        QCOMPARE(rig.raffle().batches.at(QStringLiteral("一等奖")), stored);
        rig.settle();
        QCOMPARE(rig.shownRoundSize(), stored);
    }

    void thePickerStoresTheCurrentTiersValue() {
        Rig rig;
        rig.show(RaffleStep::settings);
        auto* box = rig.find<QComboBox>("roundSize");
        box->setCurrentIndex(6);
        // QComboBox emits activated only when the user picks an entry, so setting the index in
        // code has to be followed by the signal. The entries start at 1, so index 6 stands for 7.
        emit box->activated(6);
        QCOMPARE(rig.raffle().batches.at(QStringLiteral("幸运奖")), qint64(7));
        QCOMPARE(rig.text("presetSummary"), QStringLiteral("幸运奖 · 已指定 0 个待抽号码"));
    }

    void aStoredBatchOfTwentyReadsTwelveAndOpensTheFormAtTwelve() {
        Rig rig;
        // The batch of 20 exceeds the 12 allowed per round, while the total of 30 has no such
        // bound and must come through unchanged.
        rig.addPrizes({prize(QStringLiteral("香槟"), 30, 20)}, true);
        rig.show(RaffleStep::settings);
        QCOMPARE(rig.cards().size(), 1);
        PrizeCard* card = rig.cards().first();
        QCOMPARE(rig.cardText(card, "prizeLabel"), QStringLiteral("一等奖 · 香槟"));
        QCOMPARE(rig.cardText(card, "prizeCounts"), QStringLiteral("共 30 份 · 剩 30 份 · 每次 12 份"));
        QTest::mouseClick(rig.cardButton(card, "editPrize"), Qt::LeftButton);
        rig.settle();
        auto* form = rig.find<PrizeForm>("prizeForm");
        // The form's own prize already holds 12, not just the picker that displays it.
        QCOMPARE(form->prize().batch, qint64(12));
        QCOMPARE(form->findChild<RoundSizePicker*>()->value(), qint64(12));
        QCOMPARE(form->prize().total, qint64(30));
    }

    // Saving a new prize moves the choice to it, even though another prize was chosen before.
    void aSavedNewPrizeIsChosenAndNamedInTheDesignationRow() {
        Rig rig;
        rig.addPrizes({prize(QStringLiteral("红包"), 5, 1)}, true);
        rig.show(RaffleStep::settings);
        rig.click("addPrize");
        rig.settle();
        auto* form = rig.find<PrizeForm>("prizeForm");
        auto* name = form->findChild<QLineEdit*>("prizeName");
        name->setText(QStringLiteral("音箱"));
        // setText() does not emit textEdited, which QLineEdit reserves for typing, so the signal
        // is sent by hand.
        emit name->textEdited(name->text());
        QTest::mouseClick(form->findChild<QPushButton*>("prizeSave"), Qt::LeftButton);
        rig.settle();
        QCOMPARE(rig.raffle().prizes.size(), 2);
        QCOMPARE(rig.raffle().chosen, std::optional(rig.raffle().prizes.last().id));
        const QList<PrizeCard*> cards = rig.cards();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(rig.cardButton(cards.at(0), "choosePrize")->text(), QStringLiteral("选用"));
        QVERIFY(rig.cardButton(cards.at(0), "choosePrize")->isEnabled());
        QCOMPARE(rig.cardButton(cards.at(1), "choosePrize")->text(), QStringLiteral("已选用"));
        // The button of the chosen prize is disabled and reads "已选用", so a prize already in use
        // can't be chosen again.
        QVERIFY(!rig.cardButton(cards.at(1), "choosePrize")->isEnabled());
        QCOMPARE(rig.text("presetSummary"), QStringLiteral("一等奖 · 音箱 · 已指定 0 个待抽号码"));
        // "选用" on the first card makes it the current prize again.
        QTest::mouseClick(rig.cardButton(cards.at(0), "choosePrize"), Qt::LeftButton);
        rig.settle();
        QCOMPARE(rig.raffle().chosen, std::optional(rig.raffle().prizes.first().id));
        // The cards are looked up again after the redraw, so the check does not rely on the
        // earlier card pointers still being current.
        QCOMPARE(rig.cardButton(rig.cards().at(0), "choosePrize")->text(), QStringLiteral("已选用"));
    }

    // A prize exists but none is chosen, so there is nothing to attach designated tickets to and
    // the button must stay disabled.
    void advancedModeWithoutAPrizeCannotDesignate() {
        Rig rig;
        rig.addPrizes({prize(QStringLiteral("红包"), 5, 1)}, false);
        rig.show(RaffleStep::settings);
        QVERIFY(rig.text("presetSummary").startsWith(QStringLiteral("请选择奖品 · 已指定 ")));
        QVERIFY(!rig.button("presetTickets")->isEnabled());
    }

    void theDesignationRowCountsFreeDesignatedTicketsAndOpensTheSheet() {
        Rig rig;
        rig.desk().updateRaffle([](Raffle& raffle) {
            // Of the four entries, 004 and 005 count once each; the repeated 005 and the unknown
            // 999 drop out, which leaves 2. The sheet must open with the same two tickets
            // selected.
            raffle.reservations =
                std::map<QString, QStringList>{{QStringLiteral("tier:幸运奖"), {"004", "005", "005", "999"}}};
        });
        rig.show(RaffleStep::settings);
        // 999 is not in the roster and 005 is listed twice.
        QCOMPARE(rig.text("presetSummary"), QStringLiteral("幸运奖 · 已指定 2 个待抽号码"));
        rig.click("presetTickets");
        rig.settle();
        auto* sheet = rig.find<TicketSelection>("presetSelection");
        QCOMPARE(sheet->findChild<QLabel*>("selectionTitle")->text(), QStringLiteral("内定中奖号码 · 幸运奖"));
        QCOMPARE(sheet->chosen(), (QSet<QString>{"004", "005"}));
    }

    void switchingModesKeepsThePrizesAndTheChosenOne() {
        Rig rig;
        rig.addPrizes({prize(QStringLiteral("红包"), 5, 1), prize(QStringLiteral("音箱"), 2, 1)}, true);
        // Taken before the panel opens, so the final comparison covers the whole raffle, including
        // the prizes, the chosen id and the mode.
        const Raffle before = rig.raffle();
        rig.show(RaffleStep::mode);
        QVERIFY(rig.find<QLabel>("advancedModeCardMark")->property("symbol") ==
                QStringLiteral("largecircle.fill.circle"));
        rig.click("simpleModeCard");
        rig.settle();
        QVERIFY(!rig.raffle().advanced);
        QCOMPARE(rig.find<QLabel>("simpleModeCardMark")->property("symbol").toString(),
                 QStringLiteral("largecircle.fill.circle"));
        QCOMPARE(rig.find<QLabel>("advancedModeCardMark")->property("symbol").toString(), QStringLiteral("circle"));
        rig.click("advancedModeCard");
        // The second click lands on the mode that is already active and must change nothing.
        rig.click("advancedModeCard");
        rig.settle();
        QCOMPARE(rig.raffle(), before);
    }

    // The settings step can be checked while the mode step is open, because the panel holds both
    // at once.
    void theModeAndSettingsStepsAreDisabledWhileThisRoundRolls() {
        Rig rig;
        rig.show(RaffleStep::mode);
        rig.desk().presentRaffle(true);
        rig.settle();
        QVERIFY(!rig.find<QWidget>("modeStep")->isEnabled());
        QVERIFY(!rig.settings()->isEnabled());
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates and the guiless variant does not.
QTEST_MAIN(AwardSettingsTest)
#include "tst_award_settings.moc"
