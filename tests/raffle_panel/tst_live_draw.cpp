// The live-draw step across the guest screen's situations, its counts, and
// the pickups of the round on screen.
#include "raffle_panel/PanelRig.h"

#include "raffle_screen/RaffleScreen.h"

#include <QCheckBox>
#include <QComboBox>

// The tests bring the guest screen into a situation through the controller, open the stage step
// and compare the widgets with it, or click the widgets and compare the controller. Both
// directions meet in rig.show(), the show that the guest screen presents.
class LiveDrawTest : public QObject {
    Q_OBJECT
  private slots:
    // The expected texts rest on the rig's defaults of 30 tickets and 3 winners a round. The
    // situation column picks the setup branch in the test; the other columns are what the step
    // must then show.
    void followsTheGuestScreen_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("pickerOn");
        QTest::addColumn<bool>("standbyOn");
        QTest::addColumn<QString>("draw");
        QTest::addColumn<bool>("drawOn");
        QTest::addColumn<bool>("pickups");
        QTest::addColumn<bool>("back");
        QTest::newRow("nothing on screen")
            << "none"
            << "本场累计待领 0 份" << true << true << "开始抽奖 · 3 份" << true << false << false;
        // While another project rolls, the step keeps this project's own counts but closes its
        // controls, and the return button is the way out.
        QTest::newRow("another project rolls")
            << "foreign"
            << "本场累计待领 0 份" << false << false << "开始抽奖 · 3 份" << false << false << true;
        QTest::newRow("standby") << "ready"
                                 << "本场累计待领 0 份" << true << true << "开始抽奖 · 3 份" << true << false << false;
        // The draw button doubles as the stop button, so it stays enabled during the roll while
        // the picker and standby are closed.
        QTest::newRow("rolling") << "rolling"
                                 << "正在抽取 3 份" << false << false << "停止并揭晓" << true << false << false;
        // The 3 fresh winners have not collected yet, hence 3 pending. The next draw is open at
        // once, with 27 tickets left for its 3.
        QTest::newRow("result") << "result"
                                << "本场累计待领 3 份" << true << true << "开始抽奖 · 3 份" << true << true << false;
    }
    void followsTheGuestScreen() {
        QFETCH(QString, situation);
        PanelRig rig;
        // Another wedding's roll is set on the controller directly: selecting would refuse it.
        if (situation == QStringLiteral("foreign")) {
            // Adding a project also selects it, so the first one is remembered here and selected
            // again before the show is put under the other's id.
            const QUuid here = rig.projectID();
            rig.desk().nameProject(QStringLiteral("另一场"), true);
            const QUuid other = rig.projectID();
            rig.desk().select(here);
            rig.desk().raffleShow = RaffleShow{.project = other, .phase = RaffleShow::Phase::rolling};
        } else if (situation == QStringLiteral("ready")) {
            rig.desk().presentRaffle(false);
        } else if (situation == QStringLiteral("rolling")) {
            rig.desk().presentRaffle(true);
        } else if (situation == QStringLiteral("result")) {
            rig.drawRound();
        }
        rig.open(RaffleStep::stage);
        // QTEST looks the expected value up in the named data column, which is why situation is
        // the one column fetched above.
        QTEST(rig.text(QStringLiteral("stageHeading")), "heading");
        QTEST(rig.enabled(QStringLiteral("awardPicker"), rig.find(QStringLiteral("stage"))), "pickerOn");
        QTEST(rig.enabled(QStringLiteral("standbyButton")), "standbyOn");
        QTEST(rig.text(QStringLiteral("drawButton")), "draw");
        QTEST(rig.enabled(QStringLiteral("drawButton")), "drawOn");
        QTEST(rig.shown(QStringLiteral("pickupBlock")), "pickups");
        QTEST(rig.shown(QStringLiteral("returnButton")), "back");
        // Situation "none" has no setup branch, as the rig starts without a show; in the other
        // three the show belongs to this project.
        const bool own = situation != QStringLiteral("none") && situation != QStringLiteral("foreign");
        QCOMPARE(rig.shown(QStringLiteral("stageAward")), own);
        // The preview mirrors the guest screen whenever the show is this project's.
        auto* preview = rig.find<RaffleScreen>(QStringLiteral("stagePreview"));
        if (own) QCOMPARE(preview->show(), rig.show());
        // A foreign roll must not leak into this project's preview, which falls back to the
        // standby phase.
        if (!own) QCOMPARE(preview->show().phase, RaffleShow::Phase::ready);
        QVERIFY(preview->height() <= 215);
    }

    void buttonsDriveTheController() {
        PanelRig rig;
        rig.open(RaffleStep::stage);
        rig.click(QStringLiteral("standbyButton"));
        QCOMPARE(rig.show().phase, RaffleShow::Phase::ready);
        rig.click(QStringLiteral("drawButton"));
        QCOMPARE(rig.show().phase, RaffleShow::Phase::rolling);
        QCOMPARE(rig.text(QStringLiteral("stageAward")), QStringLiteral("幸运奖"));
        // The same button as before: during the roll its click stops and reveals, and the reveal
        // is what records the round.
        rig.click(QStringLiteral("drawButton"));
        QCOMPARE(rig.show().phase, RaffleShow::Phase::result);
        QCOMPARE(rig.raffle().rounds.size(), 1);
        // 30 tickets less the 3 winners just drawn.
        QCOMPARE(rig.text(QStringLiteral("availableCount")), QStringLiteral("可抽 27 号"));
    }

    void returnsToTheRollingProject() {
        PanelRig rig;
        const QUuid first = rig.projectID();
        rig.desk().nameProject(QStringLiteral("张李婚礼"), false);
        rig.desk().nameProject(QStringLiteral("第二场"), true);
        const QUuid second = rig.projectID();
        // A roll belongs to the project selected when it starts, so the first one has to be
        // selected again before presentRaffle.
        rig.desk().select(first);
        rig.desk().presentRaffle(true);
        // The controller keeps the rolling project selected; the console may still show another one.
        rig.desk().library.modify([&](LibraryState& state) { state.selected = second; });
        rig.open(RaffleStep::stage);
        QCOMPARE(rig.text(QStringLiteral("returnButton")), QStringLiteral("返回「张李婚礼」揭晓"));
        QVERIFY(!rig.enabled(QStringLiteral("drawButton")) && !rig.enabled(QStringLiteral("standbyButton")));
        rig.click(QStringLiteral("returnButton"));
        QCOMPARE(rig.projectID(), first);
    }

    void emptyRosterCannotStart() {
        PanelRig rig(0);
        rig.open(RaffleStep::stage);
        QCOMPARE(rig.text(QStringLiteral("availableCount")), QStringLiteral("可抽 0 号"));
        // The count on the button is capped by the available tickets, so an empty roster turns the
        // usual 3 into 0. Standby needs no tickets and stays open.
        QCOMPARE(rig.text(QStringLiteral("drawButton")), QStringLiteral("开始抽奖 · 0 份"));
        QVERIFY(!rig.enabled(QStringLiteral("drawButton")));
        QVERIFY(rig.enabled(QStringLiteral("standbyButton")));
    }

    void advancedModeWithoutAPrize() {
        PanelRig rig;
        rig.setRaffle([](Raffle& raffle) {
            raffle.advanced = true;
            // No prize is chosen yet, so there is no stock to show and nothing to draw, although
            // 30 tickets are available.
            raffle.prizes = {DrawPrize{.name = QStringLiteral("电饭煲"), .total = 5, .batch = 2}};
        });
        rig.open(RaffleStep::stage);
        auto* choice = rig.find<QComboBox>(QStringLiteral("awardChoice"), rig.find(QStringLiteral("stage")));
        QCOMPARE(choice->currentText(), QStringLiteral("选择奖品"));
        QVERIFY(!rig.shown(QStringLiteral("prizeLeft")));
        QVERIFY(!rig.enabled(QStringLiteral("drawButton")));
        // Choosing the prize through the picker makes it current and drawable.
        choice->activated(1);
        // Changing a combo box's index from code does not emit activated, so the test emits it as
        // a user's choice would. Index 0 is the prompt and 1 the first prize.
        rig.settle();
        QCOMPARE(rig.raffle().chosen, rig.raffle().prizes.first().id);
        QCOMPARE(rig.text(QStringLiteral("prizeLeft")), QStringLiteral("奖品剩 5 份"));
        // The batch of 2 sets the size of the draw, not the stock of 5 nor the 3 of simple mode.
        QCOMPARE(rig.text(QStringLiteral("drawButton")), QStringLiteral("开始抽奖 · 2 份"));
    }

    void pickupTicksFollowTheRound() {
        PanelRig rig;
        const DrawRound round = rig.drawRound();
        rig.open(RaffleStep::stage);
        QCOMPARE(rig.text(QStringLiteral("collectedCount")), QStringLiteral("已领 0 / 3"));
        // The pointer is used again after the first tick, so the row has to outlive the refresh
        // that the tick causes.
        auto* toggle = rig.find(QStringLiteral("pickup_") + round.winners[1]);
        QVERIFY(toggle);
        QCOMPARE(toggle->findChild<QCheckBox*>()->accessibleName(), round.winners[1] + QStringLiteral(" · 未领取"));
        toggle->findChild<QCheckBox*>()->click();
        rig.settle();
        QCOMPARE(rig.raffle().rounds.first().received(round.winners[1]), true);
        QCOMPARE(rig.text(QStringLiteral("collectedCount")), QStringLiteral("已领 1 / 3"));
        // A pickup must reach the journal as well as the raffle in memory.
        QCOMPARE(rig.journaled()->raffle->rounds.first().received(round.winners[1]), true);
        toggle->findChild<QCheckBox*>()->click();
        rig.settle();
        QCOMPARE(rig.raffle().rounds.first().received(round.winners[1]), false);
        QCOMPARE(rig.text(QStringLiteral("collectedCount")), QStringLiteral("已领 0 / 3"));
    }

    void adjustOpensTheSelectionForTheRound() {
        PanelRig rig;
        const DrawRound round = rig.drawRound();
        rig.open(RaffleStep::stage);
        rig.click(QStringLiteral("adjustButton"));
        // The click records the round in the panel state and opens the sheet for it; the title is
        // made of the round's award and the mode.
        QCOMPARE(rig.panel->state().adjusting->id, round.id);
        auto* sheet = rig.find<QDialog>(QStringLiteral("roundSelection"));
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->windowTitle(), QStringLiteral("幸运奖 · 简单模式"));
    }
};

QTEST_MAIN(LiveDrawTest)
#include "tst_live_draw.moc"
