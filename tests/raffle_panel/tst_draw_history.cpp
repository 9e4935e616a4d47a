// The draw history: its cards and their marks, revoke with its journal, a
// round shown again, and the results export.
#include "raffle_panel/PanelRig.h"

#include "raffle_panel/RaffleExport.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The round cards in the order the history lists them.
QStringList cardOrder(RafflePanel& panel) {
    // Reads what the layout holds at this moment, so a round whose card is not built yet is
    // missing from the result; longHistoryBuildsCardsNearView counts on that. itemAt(at)->widget()
    // is null for spacers and nested layouts, and the name prefix leaves out other widgets in the
    // column.
    QStringList names;
    auto* area = panel.findChild<QScrollArea*>(QStringLiteral("historyCards"));
    auto* column = qobject_cast<QVBoxLayout*>(area->widget()->layout());
    for (int at = 0; at < column->count(); ++at)
        if (QWidget* card = column->itemAt(at)->widget();
            card && card->objectName().startsWith(QLatin1String("round_")))
            names.append(card->objectName());
    return names;
}

// Round numbers start at 1 in draw order, so round_1 shows rounds[0]. Returns null when the card
// or the winner's row does not exist.
QWidget* line(PanelRig& rig, int round, const QString& ticket) {
    QWidget* card = rig.find(QStringLiteral("round_%1").arg(round));
    return card ? card->findChild<QWidget*>(QStringLiteral("winner_") + ticket) : nullptr;
}

// A missing row gives an empty string, so a comparison with the expected status fails instead of
// dereferencing null.
QString status(PanelRig& rig, int round, const QString& ticket) {
    QWidget* row = line(rig, round, ticket);
    return row ? rig.text(QStringLiteral("winnerStatus"), row) : QString();
}

// isEnabledTo also takes in disabled parents between the checkbox and the panel, so a closed row
// or card counts as closed. A missing row gives false too, so a negated check says something only
// beside one that proves the row is there, such as the status comparison.
bool pickupOpen(PanelRig& rig, int round, const QString& ticket) {
    QWidget* row = line(rig, round, ticket);
    return row && row->findChild<QCheckBox*>()->isEnabledTo(rig.panel.get());
}

bool cardButtonsOpen(PanelRig& rig, int round) {
    QWidget* card = rig.find(QStringLiteral("round_%1").arg(round));
    return rig.enabled(QStringLiteral("adjustRound"), card) && rig.enabled(QStringLiteral("showRound"), card);
}

}  // namespace

// Each slot that works on the panel builds its own PanelRig, so rounds and scripted dialog answers
// do not carry over. A typical test shapes the raffle through drawRound or setRaffle, opens the
// history, clicks by object name and reads the outcome back from the raffle, the panel state or
// the journal. Dialog answers have to be queued before the click that raises the dialog.
class DrawHistoryTest : public QObject {
    Q_OBJECT
  private slots:
    void noRounds() {
        PanelRig rig;
        rig.open(RaffleStep::history);
        QCOMPARE(rig.text(QStringLiteral("historySummary")), QStringLiteral("0 轮 · 0 个中奖号"));
        // Revoke needs a live round, export needs a round in whatever state; with no rounds both
        // are off. everyRoundRevoked holds the case where the two part.
        QVERIFY(!rig.enabled(QStringLiteral("revokeButton")) && !rig.enabled(QStringLiteral("exportButton")));
        QVERIFY(rig.shown(QStringLiteral("historyEmpty")));
        QVERIFY(cardOrder(*rig.panel).isEmpty());
    }

    void aRevokedRoundKeepsItsPlace() {
        PanelRig rig;
        rig.drawRound();
        const DrawRound second = rig.drawRound();
        rig.setRaffle([](Raffle& raffle) { raffle.revokeLast(); });
        const DrawRound third = rig.drawRound();
        rig.open(RaffleStep::history);
        // Newest first, and the draw after the revoke gets number 3 instead of taking over number
        // 2.
        QCOMPARE(cardOrder(*rig.panel), QStringList({"round_3", "round_2", "round_1"}));
        // A revoked round stays in the round count while its winners leave the ticket count: three
        // rounds of 3 with one revoked give 6.
        QCOMPARE(rig.text(QStringLiteral("historySummary")), QStringLiteral("3 轮 · 6 个中奖号"));
        QWidget* card = rig.find(QStringLiteral("round_2"));
        QCOMPARE(rig.text(QStringLiteral("roundState"), card), QStringLiteral("已撤销"));
        QCOMPARE(rig.text(QStringLiteral("roundTitle"), card), QStringLiteral("第 2 轮 · 幸运奖"));
        for (const QString& ticket : second.winners) {
            QCOMPARE(status(rig, 2, ticket), QStringLiteral("已撤销"));
            QVERIFY(!pickupOpen(rig, 2, ticket));
        }
        QVERIFY(!cardButtonsOpen(rig, 2));
        QVERIFY(cardButtonsOpen(rig, 3));
        QCOMPARE(rig.text(QStringLiteral("roundState"), rig.find(QStringLiteral("round_3"))), QStringLiteral("开奖"));

        // In these tests 1 confirms the revoke and 0 declines it, as in
        // cancelledRevokeKeepsTheRound.
        rig.dialogs().alertAnswers = {1};
        rig.click(QStringLiteral("revokeButton"));
        QCOMPARE(rig.dialogs().alerts.size(), 1);
        QCOMPARE(rig.dialogs().alerts.first().text, QStringLiteral("撤销最近一轮开奖？"));
        // The list is indexed from 0, so rounds[2] is round 3. Round 1 must stay live, which
        // leaves 3 winners in the summary below.
        QVERIFY(rig.raffle().rounds[2].revoked && rig.raffle().rounds[0].isLive());
        QCOMPARE(rig.text(QStringLiteral("roundState"), rig.find(QStringLiteral("round_3"))), QStringLiteral("已撤销"));
        QCOMPARE(rig.text(QStringLiteral("historySummary")), QStringLiteral("3 轮 · 3 个中奖号"));
        Q_UNUSED(third);
    }

    void everyRoundRevoked() {
        PanelRig rig;
        rig.drawRound();
        rig.setRaffle([](Raffle& raffle) { raffle.revokeLast(); });
        rig.open(RaffleStep::history);
        QVERIFY(!rig.enabled(QStringLiteral("revokeButton")));
        // Revoked rounds still belong to the record, so export stays open while revoke has nothing
        // left to act on.
        QVERIFY(rig.enabled(QStringLiteral("exportButton")));
    }

    void cancelledRevokeKeepsTheRound() {
        PanelRig rig;
        rig.drawRound();
        rig.open(RaffleStep::history);
        rig.dialogs().alertAnswers = {0};
        rig.click(QStringLiteral("revokeButton"));
        QVERIFY(rig.raffle().rounds.first().isLive());
        QVERIFY(!rig.panel->state().undo);
    }

    void redrawAndExtraDrawMarks() {
        PanelRig rig;
        // Round 1 has 3 winners. Its first two are redrawn in round 2 and the third gets an extra
        // draw in round 3, so one card shows both outcomes.
        const DrawRound first = rig.drawRound();
        const DrawRound redraw = rig.drawRound(
            DrawRequest{.kind = RoundKind::replace, .source = first.id, .tickets = first.winners.mid(0, 2)});
        const DrawRound extra =
            rig.drawRound(DrawRequest{.kind = RoundKind::extra, .source = first.id, .tickets = {first.winners[2]}});
        rig.open(RaffleStep::history);
        QWidget* card2 = rig.find(QStringLiteral("round_2"));
        QCOMPARE(rig.text(QStringLiteral("roundState"), card2), QStringLiteral("重抽"));
        QCOMPARE(rig.text(QStringLiteral("roundSource"), card2), QStringLiteral("关联第 1 轮"));
        // Replacements pair with the requested tickets by index: redraw.winners[0] must name
        // first.winners[0] as its original.
        for (int at = 0; at < 2; ++at)
            QCOMPARE(rig.text(QStringLiteral("originalTicket"), line(rig, 2, redraw.winners[at])),
                     QStringLiteral("原号 ") + first.winners[at]);
        for (int at = 0; at < 2; ++at) {
            QCOMPARE(status(rig, 1, first.winners[at]), QStringLiteral("已被重抽替换"));
            QVERIFY(!pickupOpen(rig, 1, first.winners[at]));
        }
        QCOMPARE(rig.text(QStringLiteral("roundState"), rig.find(QStringLiteral("round_3"))), QStringLiteral("补抽"));
        // An extra draw adds a winner without taking the earlier one's place, so the original
        // stays valid and its pickup stays open, unlike the two replaced tickets.
        QCOMPARE(status(rig, 1, first.winners[2]), QStringLiteral("有效 · 已补抽"));
        QVERIFY(pickupOpen(rig, 1, first.winners[2]));
        QCOMPARE(status(rig, 3, extra.winners[0]), QStringLiteral("有效"));
    }

    void sourceOutsideTheHistoryAndMarks() {
        PanelRig rig;
        rig.setRaffle([](Raffle& raffle) {
            DrawRound pointing;
            pointing.label = QStringLiteral("一等奖");
            pointing.winners = {"001", "002"};
            // A fresh UUID matches no round in the raffle, so there is no round number to show and
            // the card leaves the source line out.
            pointing.source = QUuid::createUuid();
            // Lists 002 alone: 001 on the same card must stay unmarked, and so must 003, whose
            // round sets no designated tickets.
            pointing.designated = QStringList{"002"};
            DrawRound plain;
            plain.label = QStringLiteral("二等奖");
            plain.winners = {"003"};
            raffle.rounds << pointing << plain;
        });
        rig.open(RaffleStep::history);
        QVERIFY(!rig.find(QStringLiteral("round_1"))->findChild<QWidget*>(QStringLiteral("roundSource")));
        QVERIFY(line(rig, 1, "002")->findChild<QWidget*>(QStringLiteral("designatedMark")));
        QVERIFY(!line(rig, 1, "001")->findChild<QWidget*>(QStringLiteral("designatedMark")));
        QVERIFY(!line(rig, 2, "003")->findChild<QWidget*>(QStringLiteral("designatedMark")));
        QVERIFY(!line(rig, 2, "003")->findChild<QWidget*>(QStringLiteral("originalTicket")));
    }

    void controlsFollowAnyRoll() {
        PanelRig rig;
        const DrawRound round = rig.drawRound();
        rig.open(RaffleStep::history);
        QVERIFY(rig.enabled(QStringLiteral("revokeButton")) && cardButtonsOpen(rig, 1));
        QVERIFY(pickupOpen(rig, 1, round.winners[0]));

        rig.desk().presentRaffle(true);
        rig.settle();
        rig.panel->change([](RafflePanelState& state) { state.tab = RaffleStep::history; });
        rig.settle();
        QVERIFY(!rig.enabled(QStringLiteral("revokeButton")) && !cardButtonsOpen(rig, 1));
        // Ends this project's own roll first, so what is disabled afterwards comes from the other
        // wedding's show alone. The reveal also records a second round; the checks keep reading
        // the card of round 1.
        rig.desk().revealRaffle();

        // Another wedding's roll: the controller would drop the revoke and the
        // pickups, so they are disabled too, not left to fail in silence.
        rig.desk().raffleShow = RaffleShow{.project = QUuid::createUuid(), .phase = RaffleShow::Phase::rolling};
        rig.settle();
        QVERIFY(!rig.enabled(QStringLiteral("revokeButton")));
        QVERIFY(!cardButtonsOpen(rig, 1));
        QVERIFY(!pickupOpen(rig, 1, round.winners[0]));
    }

    void showsARoundAgain() {
        PanelRig rig;
        const DrawRound first = rig.drawRound();
        rig.drawRound();
        // Standby takes the result of round 2 off the guest screen, so the round and numbers
        // compared below have to come from the click.
        rig.desk().presentRaffle(false);
        rig.open(RaffleStep::history);
        rig.click(QStringLiteral("showRound"), rig.find(QStringLiteral("round_1")));
        QCOMPARE(rig.show().roundID, first.id);
        QCOMPARE(rig.show().numbers, first.winners);
        QCOMPARE(rig.panel->state().tab, RaffleStep::stage);
        QVERIFY(rig.shown(QStringLiteral("pickupBlock")));
    }

    void revokeWritesTheJournal() {
        PanelRig rig;
        rig.drawRound();
        rig.open(RaffleStep::history);
        // The result is on the guest screen: the revoke brings the standby picture.
        QCOMPARE(rig.show().phase, RaffleShow::Phase::result);
        rig.dialogs().alertAnswers = {1};
        rig.click(QStringLiteral("revokeButton"));
        QVERIFY(rig.journaled()->raffle->rounds.first().revoked.has_value());
        QCOMPARE(rig.show().phase, RaffleShow::Phase::ready);
        QVERIFY(!rig.desk().message.get());
    }

    void revokeWithoutAShowLeavesTheScreen() {
        PanelRig rig;
        rig.drawRound();
        rig.drawRound();
        // With no show there is no result to take down, so the revoke must not put a standby
        // picture up.
        rig.desk().raffleShow = std::nullopt;
        rig.open(RaffleStep::history);
        rig.dialogs().alertAnswers = {1};
        rig.click(QStringLiteral("revokeButton"));
        QVERIFY(rig.raffle().rounds[1].revoked);
        QVERIFY(!rig.desk().raffleShow.get());
    }

    void revokeTellsAFailedJournal() {
        PanelRig rig;
        rig.drawRound();
        rig.open(RaffleStep::history);
        // Blocked after the draw and before the click, so it is the revoke's own write that fails.
        // The revoke still stands in memory, and the message says that just the backup copy was
        // not written.
        rig.blockJournal();
        rig.dialogs().alertAnswers = {1};
        rig.click(QStringLiteral("revokeButton"));
        QVERIFY(rig.raffle().rounds.first().revoked);
        QCOMPARE(rig.desk().message.get(), QStringLiteral("撤销已登记，备用存档写入失败。"));
    }

    void exportWritesTheResults() {
        PanelRig rig;
        // With false the current project is renamed instead of a new one being added. A slash
        // would act as a path separator in a file name, so the proposed name must carry the
        // full-width form.
        rig.desk().nameProject(QStringLiteral("张/李 婚礼"), false);
        rig.drawRound();
        rig.open(RaffleStep::history);
        const QString target = rig.temp.filePath(QStringLiteral("results.csv"));
        rig.dialogs().saveAnswers = {QUrl::fromLocalFile(target)};
        rig.click(QStringLiteral("exportButton"));
        const SavePanel panel = rig.dialogs().saves.first();
        QCOMPARE(panel.name, QStringLiteral("张／李 婚礼-中奖记录.csv"));
        QCOMPARE(panel.suffix, QStringLiteral("csv"));
        QVERIFY(panel.filter.contains(QStringLiteral("*.csv")));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding of the
        // Chinese text. toUtf8 adds none itself, so csv() has to begin with U+FEFF for both checks
        // to hold.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(bytes, rig.raffle().csv().toUtf8());
    }

    void cancelledExportWritesNothing() {
        PanelRig rig;
        rig.drawRound();
        rig.open(RaffleStep::history);
        // Set beforehand so that a cancel which cleared or replaced the message would show.
        rig.desk().message = QStringLiteral("之前的消息");
        rig.dialogs().saveAnswers = {std::nullopt};
        rig.click(QStringLiteral("exportButton"));
        QCOMPARE(rig.dialogs().saves.size(), 1);
        QCOMPARE(rig.desk().message.get(), QStringLiteral("之前的消息"));
        QCOMPARE(QDir(rig.temp.path()).entryList(QStringList{"*.csv"}), QStringList());
    }

    void exportIntoAPlainFileFails() {
        PanelRig rig;
        rig.drawRound();
        rig.open(RaffleStep::history);
        // A plain file takes the place of the folder, so creating results.csv below it fails
        // whatever rights the test runs with.
        const QString blocker = rig.temp.filePath(QStringLiteral("plain"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        rig.dialogs().saveAnswers = {QUrl::fromLocalFile(blocker + QStringLiteral("/results.csv"))};
        rig.click(QStringLiteral("exportButton"));
        QCOMPARE(rig.desk().message.get(), QStringLiteral("中奖记录未能保存，请检查文件夹权限与磁盘空间。"));
    }

    void longHistoryBuildsCardsNearView() {
        PanelRig rig(600, 12);
        // A drawn ticket leaves the pool, so 600 tickets cover 40 rounds of up to 15 winners each.
        for (int n = 0; n < 40; ++n) rig.drawRound();
        rig.open(RaffleStep::history);
        const qsizetype built = cardOrder(*rig.panel).size();
        QVERIFY2(built < 40, qPrintable(QString::number(built)));
        QCOMPARE(cardOrder(*rig.panel).first(), QStringLiteral("round_40"));
        auto* area = rig.find<QScrollArea>(QStringLiteral("historyCards"));
        // The first jump to the end can get more cards built, which lengthens the content and
        // moves the maximum; the second jump goes to the new end.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        rig.settle();
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        rig.settle();
        QVERIFY(cardOrder(*rig.panel).size() > built);
    }

    void proposedNames_data() {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "周末婚礼"
                               << "周末婚礼-中奖记录.csv";
        QTest::newRow("slash") << "A/B"
                               << "A／B-中奖记录.csv";
        // Blanks are neither trimmed nor replaced, at the ends or inside.
        QTest::newRow("spaces kept") << " 张 李 "
                                     << " 张 李 -中奖记录.csv";
    }
    void proposedNames() {
        QFETCH(QString, project);
        QFETCH(QString, name);
        QCOMPARE(proposedResultsName(project), name);
    }
};

// The test class is declared in this .cpp, so the moc output has to be included here as well, or
// its meta-object would have no definition to link.
QTEST_MAIN(DrawHistoryTest)
#include "tst_draw_history.moc"
