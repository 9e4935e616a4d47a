// The ticket selection (designation and a round's redraw or extra draw),
// the prize form with its fields, and what their saves do in the panel.
#include "raffle_panel/PanelRig.h"

#include "kit/Theme.h"
#include "raffle/DrawError.h"
#include "raffle_panel/BatchField.h"
#include "raffle_panel/PrizeForm.h"
#include "raffle_panel/TicketSelection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace {

QStringList numbers(int count) {
    QStringList all;
    for (int n = 1; n <= count; ++n) all << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
    return all;
}

// The model as the list view has it, so a search narrows what these helpers see. The sheet must
// contain a ticketList.
QAbstractItemModel& rows(QDialog& sheet) {
    return *sheet.findChild<QListView*>(QStringLiteral("ticketList"))->model();
}

// The shown row of `ticket`; invalid when it is not shown.
QModelIndex row(QDialog& sheet, const QString& ticket) {
    const QModelIndexList found =
        rows(sheet).match(rows(sheet).index(0, 0), Qt::DisplayRole, ticket, 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
}

// An invalid index yields no data, which converts to 0, that is Unchecked. A ticket hidden by the
// search therefore reads as unticked even when it is chosen.
Qt::CheckState ticked(QDialog& sheet, const QString& ticket) {
    return Qt::CheckState(row(sheet, ticket).data(Qt::CheckStateRole).toInt());
}

bool tickable(QDialog& sheet, const QString& ticket) {
    return rows(sheet).flags(row(sheet, ticket)) & Qt::ItemIsEnabled;
}

// Ticks as a click on the row's box does: refused on a disabled row.
void tick(QDialog& sheet, const QString& ticket, bool on = true) {
    rows(sheet).setData(row(sheet, ticket), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Keeps the order of the list, so comparing the result checks sorting as well as content.
QStringList visibleRows(QDialog& sheet) {
    QStringList shown;
    for (int at = 0; at < rows(sheet).rowCount(); ++at) shown << rows(sheet).index(at, 0).data().toString();
    return shown;
}

// A missing label and an empty one both give an empty string, so a non-empty result also proves
// that the label exists.
QString label(QWidget& owner, const QString& name) {
    auto* found = owner.findChild<QLabel*>(name);
    return found ? found->text() : QString();
}

// The panel's form for a new prize, its name typed.
QDialog* newPrizeNamed(PanelRig& rig, const QString& typed) {
    // Goes through the panel's state instead of building the form directly: setting `editing` is
    // what makes the panel open it, and settle() has to run before the form can be found.
    rig.open(RaffleStep::settings);
    rig.panel->change([](RafflePanelState& state) { state.editing = DrawPrize(); });
    rig.settle();
    auto* form = rig.find<QDialog>(QStringLiteral("prizeForm"));
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("prizeName"));
    // setText() does not emit textEdited, so the signal is sent by hand, as typing would send it.
    name->setText(typed);
    name->textEdited(typed);
    return form;
}

}  // namespace

// Two kinds of test live here. Those that build a sheet or form directly pass their own save
// callback and check the widget alone; those with a PanelRig open it through the panel's state and
// check what the save does to the stored raffle.
class RaffleSheetsTest : public QObject {
    Q_OBJECT
  private slots:
    // The search matches anywhere in the number and ignores case: "1" keeps 001, 101 and A12 but
    // drops 002, and "a" finds A12. Ticks belong to the ticket and not to the visible row, so with
    // "zzz" hiding everything the count still says 1.
    void searchFiltersAndCountsHiddenTicks() {
        TicketSelection sheet(
            QStringLiteral("t"), {"001", "002", "101", "A12"}, {}, TicketSelection::Purpose::preset,
            [](const QSet<QString>&, RoundKind) {}, nullptr);
        auto* search = sheet.findChild<QLineEdit*>(QStringLiteral("ticketSearch"));
        QCOMPARE(search->placeholderText(), QStringLiteral("搜索号码"));
        tick(sheet, "001");
        search->setText(QStringLiteral("1"));
        QCOMPARE(visibleRows(sheet), QStringList({"001", "101", "A12"}));
        search->setText(QStringLiteral("a"));
        QCOMPARE(visibleRows(sheet), QStringList({"A12"}));
        search->setText(QStringLiteral("zzz"));
        QVERIFY(visibleRows(sheet).isEmpty());
        QCOMPARE(label(sheet, QStringLiteral("chosenCount")), QStringLiteral("已选 1 个"));
        search->clear();
        QCOMPARE(visibleRows(sheet).size(), 4);
        sheet.findChild<QPushButton*>(QStringLiteral("clearSelection"))->click();
        QVERIFY(sheet.chosen().isEmpty());
        QCOMPARE(ticked(sheet, "001"), Qt::Unchecked);
    }

    void aRoundTakesTwelveAtMost_data() {
        QTest::addColumn<bool>("adjust");
        QTest::newRow("adjust") << true;
        QTest::newRow("preset") << false;
    }
    // With 14 tickets and 12 ticked, an adjustment disables the remaining rows, so ticking 013
    // changes nothing and 12 stay chosen. A designation has no such limit: it reaches 13, drops to
    // 12 when 012 is unticked, and ends at 14.
    void aRoundTakesTwelveAtMost() {
        QFETCH(bool, adjust);
        TicketSelection sheet(
            QStringLiteral("t"), numbers(14), {},
            adjust ? TicketSelection::Purpose::adjust : TicketSelection::Purpose::preset,
            [](const QSet<QString>&, RoundKind) {}, nullptr);
        for (const QString& ticket : numbers(12)) tick(sheet, ticket);
        QCOMPARE(tickable(sheet, "013"), !adjust);
        tick(sheet, "013");
        QCOMPARE(sheet.chosen().size(), adjust ? 12 : 13);
        // A ticked row has to stay enabled at the limit, or the operator could not take a tick
        // back to make room for another.
        QVERIFY(tickable(sheet, "012"));
        tick(sheet, "012", false);
        // Unticking 012 leaves 11 chosen in the adjustment, which frees the rows that were
        // disabled.
        QVERIFY(tickable(sheet, "014"));
        if (!adjust) {
            tick(sheet, "012");
            tick(sheet, "014");
            QCOMPARE(sheet.chosen().size(), 14);
        }
    }

    void confirmationNamesTheTicksSorted() {
        ScriptedDialogs dialogs;
        // The answers are used up in order: 1 cancels the first question, 0 confirms the second.
        dialogs.alertAnswers = {1, 0};
        QList<std::pair<QSet<QString>, RoundKind>> saved;
        TicketSelection sheet(
            QStringLiteral("t"), {"001", "002", "003"}, {}, TicketSelection::Purpose::adjust,
            [&](const QSet<QString>& chosen, RoundKind kind) {
                saved.append({chosen, kind});
            },
            &dialogs);
        auto* redraw = sheet.findChild<QPushButton*>(QStringLiteral("askRedraw"));
        auto* extra = sheet.findChild<QPushButton*>(QStringLiteral("askExtra"));
        // Neither action is offered without at least one tick.
        QVERIFY(!redraw->isEnabled() && !extra->isEnabled());
        // Ticked in descending order on purpose; the questions below must still name 001 before
        // 003.
        tick(sheet, "003");
        tick(sheet, "001");
        QVERIFY(redraw->isEnabled() && extra->isEnabled());
        redraw->click();  // cancelled
        // Cancelling neither saves nor clears the ticks, so the extra draw that follows asks about
        // the same two numbers.
        QVERIFY(saved.isEmpty());
        QCOMPARE(dialogs.alerts.first().text, QStringLiteral("确认重抽 2 份？"));
        QCOMPARE(dialogs.alerts.first().informative, QStringLiteral("001、003 将失去原中奖资格，历史保留。"));
        extra->click();
        QCOMPARE(dialogs.alerts.last().text, QStringLiteral("确认补抽 2 份？"));
        QCOMPARE(dialogs.alerts.last().informative,
                 QStringLiteral("001、003 保留原奖并停止提醒，另占用对应奖品份数。"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().second, RoundKind::extra);
        // The sheet closes itself as accepted once the callback has returned without throwing.
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
    }

    void refusalStaysInTheSheet() {
        // 002 is passed as the initial choice, so saving works without a tick. The callback's
        // DrawError must be caught by the sheet and shown as its own text, with the sheet still
        // open and the choice intact.
        TicketSelection sheet(
            QStringLiteral("t"), {"001", "002"}, {"002"}, TicketSelection::Purpose::preset,
            [](const QSet<QString>&, RoundKind) { throw DrawError(QStringLiteral("这个号码不能指定。")); }, nullptr);
        sheet.show();
        sheet.findChild<QPushButton*>(QStringLiteral("savePreset"))->click();
        QVERIFY(sheet.isVisible());
        auto* error = sheet.findChild<QLabel*>(QStringLiteral("selectionError"));
        QVERIFY(error->isVisibleTo(&sheet));
        QCOMPARE(error->text(), QStringLiteral("这个号码不能指定。"));
        QVERIFY(error->styleSheet().contains(Theme::css(Theme::warning())));
        QCOMPARE(sheet.chosen(), QSet<QString>({"002"}));
    }

    void redrawStartsWithTheRoundsOrder() {
        PanelRig rig;
        const DrawRound round = rig.drawRound();
        rig.open(RaffleStep::history);
        // Setting `adjusting` opens the selection for that round; the panel clears it again when
        // the save succeeds.
        rig.panel->change([&](RafflePanelState& state) { state.adjusting = round; });
        rig.settle();
        auto* sheet = rig.find<QDialog>(QStringLiteral("roundSelection"));
        // The winners are listed as the round holds them, not sorted by number.
        QCOMPARE(visibleRows(*sheet), round.winners);
        // Ticked third before first, yet the request below lists the first before the third: its
        // tickets follow the round's order and not that of the ticks.
        tick(*sheet, round.winners[2]);
        tick(*sheet, round.winners[0]);
        rig.dialogs().alertAnswers = {0};
        sheet->findChild<QPushButton*>(QStringLiteral("askRedraw"))->click();
        rig.settle();
        // A confirmed redraw starts rolling at once, without another press on the stage. The panel
        // moves to that tab and the sheet is gone.
        QCOMPARE(rig.show().phase, RaffleShow::Phase::rolling);
        QCOMPARE(rig.show().request,
                 (DrawRequest{
                     .kind = RoundKind::replace, .source = round.id, .tickets = {round.winners[0], round.winners[2]}}));
        QCOMPARE(rig.panel->state().tab, RaffleStep::stage);
        QVERIFY(!rig.panel->state().adjusting);
        QVERIFY(!rig.panel->findChild<QDialog*>(QStringLiteral("roundSelection")));
    }

    // The prize has 3 shares and a batch of 3, so a single round uses them all up. An extra draw
    // would need a fourth, so the plan is refused: the sheet stays with its tick and a reason, and
    // no roll begins.
    void refusedPlanKeepsTheSheet() {
        PanelRig rig;
        DrawPrize prize;
        prize.name = QStringLiteral("电饭煲");
        prize.total = 3;
        prize.batch = 3;
        rig.setRaffle([&](Raffle& raffle) {
            raffle.advanced = true;
            raffle.prizes = {prize};
            // Makes this the current prize, so the round drawn next is counted against its total.
            raffle.chosen = prize.id;
        });
        const DrawRound round = rig.drawRound();
        rig.open(RaffleStep::history);
        rig.panel->change([&](RafflePanelState& state) { state.adjusting = round; });
        rig.settle();
        auto* sheet = rig.find<QDialog>(QStringLiteral("roundSelection"));
        QCOMPARE(sheet->windowTitle(), QStringLiteral("一等奖 · 电饭煲 · 余 0 份"));
        tick(*sheet, round.winners[0]);
        rig.dialogs().alertAnswers = {0};
        sheet->findChild<QPushButton*>(QStringLiteral("askExtra"))->click();
        rig.settle();
        QVERIFY(sheet->isVisible());
        QVERIFY(!label(*sheet, QStringLiteral("selectionError")).isEmpty());
        QCOMPARE(ticked(*sheet, round.winners[0]), Qt::Checked);
        QVERIFY(!rig.desk().isDrawing());
    }

    // Four winners, three of them ruled out for different reasons: the first was replaced, the
    // second already had an extra draw, and the third has picked up the prize. Only the fourth may
    // still be adjusted.
    void roundOffersOnlyPlainlyValidWinners() {
        PanelRig rig(30, 4);
        const DrawRound first = rig.drawRound();
        rig.drawRound(DrawRequest{.kind = RoundKind::replace, .source = first.id, .tickets = {first.winners[0]}});
        rig.drawRound(DrawRequest{.kind = RoundKind::extra, .source = first.id, .tickets = {first.winners[1]}});
        rig.desk().markPickup(first.id, first.winners[2], true);
        rig.open(RaffleStep::history);
        // `first` is a copy from before the redraw, the extra draw and the pickup, so the stored
        // round is read afresh here.
        rig.panel->change([&](RafflePanelState& state) { state.adjusting = rig.raffle().rounds.first(); });
        rig.settle();
        auto* sheet = rig.find<QDialog>(QStringLiteral("roundSelection"));
        QCOMPARE(visibleRows(*sheet), QStringList({first.winners[3]}));
    }

    // Six tickets, with 002 and 005 designated for the current award. Once 005 has won elsewhere
    // five rows remain, 002 comes up ticked, and adding 004 stores 002 and 004.
    void designationOffersFreeNumbers() {
        PanelRig rig(6);
        rig.setRaffle([](Raffle& raffle) {
            // Reservations are kept per award under awardKey(), the same key the final check
            // reads.
            raffle.reservations = std::map<QString, QStringList>{{raffle.awardKey(), {"002", "005"}}};
        });
        // 005 is booked by a round of another award: no longer free.
        rig.setRaffle([](Raffle& raffle) {
            DrawRound round;
            round.label = QStringLiteral("一等奖");
            round.winners = {"005"};
            raffle.rounds.append(round);
        });
        rig.open(RaffleStep::settings);
        rig.panel->change([](RafflePanelState& state) { state.preset = true; });
        rig.settle();
        auto* sheet = rig.find<QDialog>(QStringLiteral("presetSelection"));
        QCOMPARE(sheet->windowTitle(), QStringLiteral("内定中奖号码 · 幸运奖"));
        QCOMPARE(visibleRows(*sheet), QStringList({"001", "002", "003", "004", "006"}));
        QCOMPARE(ticked(*sheet, "002"), Qt::Checked);
        tick(*sheet, "004");
        sheet->findChild<QPushButton*>(QStringLiteral("savePreset"))->click();
        rig.settle();
        // Saving replaces the award's whole list, so 005, which was no longer offered, drops out
        // of it.
        QCOMPARE(rig.raffle().reservations->at(rig.raffle().awardKey()), QStringList({"002", "004"}));
        QVERIFY(!rig.panel->state().preset);
    }

    void designationWaitsForTheRollingRound() {
        PanelRig rig;
        rig.open(RaffleStep::settings);
        // The sheet is opened before the round starts, so the refusal has to come at the moment of
        // saving.
        rig.panel->change([](RafflePanelState& state) { state.preset = true; });
        rig.settle();
        auto* sheet = rig.find<QDialog>(QStringLiteral("presetSelection"));
        // The phone starts a round while the sheet is open.
        rig.desk().presentRaffle(true);
        rig.settle();
        // Taken after the roll has begun, so the comparison below covers the refused save alone.
        const Raffle before = rig.raffle();
        tick(*sheet, "007");
        sheet->findChild<QPushButton*>(QStringLiteral("savePreset"))->click();
        rig.settle();
        QVERIFY(sheet->isVisible());
        QCOMPARE(label(*sheet, QStringLiteral("selectionError")), QStringLiteral("请先停止并揭晓本轮抽奖。"));
        QCOMPARE(rig.raffle(), before);
        rig.desk().revealRaffle();
        // Had it been stored, the reveal's fresh plan would have made 007 win.
        QVERIFY(!rig.raffle().rounds.first().designated.value_or(QStringList()).contains(QStringLiteral("007")));
    }

    // A prize can be saved when its name has more than white space, its total is a number from 1
    // to 50000, and its batch is not above the total. The rows sit on both sides of these limits:
    // 50000 passes and 50001 fails, a batch of 3 out of 3 passes and 5 out of 3 fails.
    void prizeValidity_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("total");
        QTest::addColumn<qint64>("batch");
        QTest::addColumn<bool>("savable");
        QTest::newRow("good") << "电饭煲"
                              << "5" << qint64(2) << true;
        QTest::newRow("batch equals total") << "电饭煲"
                                            << "3" << qint64(3) << true;
        QTest::newRow("batch over total") << "电饭煲"
                                          << "3" << qint64(5) << false;
        QTest::newRow("total zero") << "电饭煲"
                                    << "0" << qint64(1) << false;
        QTest::newRow("total too large") << "电饭煲"
                                         << "50001" << qint64(1) << false;
        QTest::newRow("largest total") << "电饭煲"
                                       << "50000" << qint64(12) << true;
        QTest::newRow("total no number") << "电饭煲"
                                         << "五" << qint64(1) << false;
        QTest::newRow("name only spaces") << "  \n "
                                          << "5" << qint64(1) << false;
        QTest::newRow("name padded") << " 电饭煲 "
                                     << "5" << qint64(1) << true;
    }
    void prizeValidity() {
        QFETCH(QString, name);
        QFETCH(QString, total);
        QFETCH(qint64, batch);
        QFETCH(bool, savable);
        DrawPrize prize;
        // The batch comes in with the prize, while the name and the total are typed into the
        // form's fields.
        prize.batch = batch;
        QList<DrawPrize> saved;
        PrizeForm form(prize, [&](const DrawPrize& done) { saved.append(done); });
        auto* nameField = form.findChild<QLineEdit*>(QStringLiteral("prizeName"));
        nameField->setText(name);
        nameField->textEdited(name);
        auto* totalField = form.findChild<QLineEdit*>(QStringLiteral("batchText"));
        totalField->setText(total);
        totalField->textEdited(total);
        auto* store = form.findChild<QPushButton*>(QStringLiteral("prizeSave"));
        QCOMPARE(store->isEnabled(), savable);
        // click() does nothing on a disabled button, so an invalid form must leave `saved` empty.
        store->click();
        QCOMPARE(saved.size(), savable ? 1 : 0);
        // The name is kept as typed.
        if (savable) QCOMPARE(saved.first().name, name);
    }

    // At either end of 1 to 50000 a further step changes nothing. From 70000 the value is first
    // brought back to 50000 and then lowered, giving 49999; stepping first and limiting afterwards
    // would give 50000.
    void stepperStaysInRange() {
        BatchField field(QStringLiteral("奖品总数"));
        field.setValue(50000);
        field.findChild<QToolButton*>(QStringLiteral("batchUp"))->click();
        QCOMPARE(field.value(), qint64(50000));
        field.setValue(1);
        field.findChild<QToolButton*>(QStringLiteral("batchDown"))->click();
        QCOMPARE(field.value(), qint64(1));
        field.setValue(70000);  // typed beyond the range: the stepper brings it back
        field.findChild<QToolButton*>(QStringLiteral("batchDown"))->click();
        QCOMPARE(field.value(), qint64(49999));
    }

    // The prize's id decides what a save does: an unknown id is appended, a known one replaces its
    // prize in place. Either way the saved prize becomes the chosen one.
    void prizeSavesAppendOrReplace() {
        PanelRig rig;
        DrawPrize first;
        first.name = QStringLiteral("电饭煲");
        DrawPrize second;
        second.name = QStringLiteral("台灯");
        rig.setRaffle([&](Raffle& raffle) {
            raffle.advanced = true;
            raffle.prizes = {first, second};
        });
        rig.open(RaffleStep::settings);
        // A default DrawPrize is none of the two stored prizes, so saving it must add a third.
        rig.panel->change([](RafflePanelState& state) { state.editing = DrawPrize(); });
        rig.settle();
        auto* form = rig.find<QDialog>(QStringLiteral("prizeForm"));
        // activated() is the signal for a user's choice and is not emitted by code that sets the
        // index, so the test sends it. Entry 0 is the tier that shows up as 特等奖 in the label
        // below.
        form->findChild<QComboBox*>(QStringLiteral("prizeTier"))->activated(0);
        auto* name = form->findChild<QLineEdit*>(QStringLiteral("prizeName"));
        name->setText(QStringLiteral("红包"));
        name->textEdited(name->text());
        form->findChild<QPushButton*>(QStringLiteral("prizeSave"))->click();
        rig.settle();
        QCOMPARE(rig.raffle().prizes.size(), 3);
        QCOMPARE(rig.raffle().prizes.last().label(), QStringLiteral("特等奖 · 红包"));
        QCOMPARE(rig.raffle().chosen, rig.raffle().prizes.last().id);
        QVERIFY(!rig.panel->state().editing);

        // `first` is a copy that still carries its id, so the list stays at three and the new name
        // appears at the front.
        rig.panel->change([&](RafflePanelState& state) { state.editing = first; });
        rig.settle();
        // Look the form up again: the earlier pointer belongs to the form that closed with the
        // first save.
        form = rig.find<QDialog>(QStringLiteral("prizeForm"));
        name = form->findChild<QLineEdit*>(QStringLiteral("prizeName"));
        name->setText(QStringLiteral("电压力锅"));
        name->textEdited(name->text());
        form->findChild<QPushButton*>(QStringLiteral("prizeSave"))->click();
        rig.settle();
        QCOMPARE(rig.raffle().prizes.size(), 3);
        QCOMPARE(rig.raffle().prizes.first().name, QStringLiteral("电压力锅"));
        QCOMPARE(rig.raffle().chosen, first.id);
    }

    // The controller drops raffle edits while any round rolls: the form stays
    // open with the edit and says why, and saves it once the round is revealed.
    void aPrizeSavedWhileARoundRollsStaysInTheForm_data() {
        QTest::addColumn<bool>("here");
        QTest::addColumn<QString>("reason");
        QTest::newRow("another wedding's round") << false << "另一场婚礼正在抽奖，揭晓后才能保存奖品。";
        QTest::newRow("this project's round") << true << "请先停止并揭晓本轮抽奖。";
    }
    void aPrizeSavedWhileARoundRollsStaysInTheForm() {
        QFETCH(bool, here);
        QFETCH(QString, reason);
        PanelRig rig;
        // The form is open and filled in before the round begins, so only the save can meet the
        // roll.
        QDialog* form = newPrizeNamed(rig, QStringLiteral("红包"));
        // This project's round is started for real. The other wedding's is just a rolling show
        // with a random project id, which is enough to block the save with a different reason.
        if (here)
            rig.desk().presentRaffle(true);
        else
            rig.desk().raffleShow = RaffleShow{.project = QUuid::createUuid(), .phase = RaffleShow::Phase::rolling};
        rig.settle();
        // Taken once the roll is on, so the comparison sees only what the refused save might have
        // changed.
        const Raffle stored = rig.raffle();
        form->findChild<QPushButton*>(QStringLiteral("prizeSave"))->click();
        rig.settle();
        QCOMPARE(rig.raffle(), stored);
        // The same pointer means the form was not closed and rebuilt, so the typed name is still
        // in it.
        QCOMPARE(rig.find<QDialog>(QStringLiteral("prizeForm")), form);
        QVERIFY(form->isVisible());
        auto* error = form->findChild<QLabel*>(QStringLiteral("prizeError"));
        QVERIFY(error->isVisibleTo(form));
        QCOMPARE(error->text(), reason);

        // Ends the roll in the way it was begun: a reveal for the real round, clearing the show
        // for the other one.
        if (here)
            rig.desk().revealRaffle();
        else
            rig.desk().raffleShow = std::nullopt;
        rig.settle();
        // Pressed again without retyping. Exactly one prize afterwards shows that the refused
        // attempt was not stored or queued as well.
        form->findChild<QPushButton*>(QStringLiteral("prizeSave"))->click();
        rig.settle();
        QCOMPARE(rig.raffle().prizes.size(), 1);
        QCOMPARE(rig.raffle().prizes.first().name, QStringLiteral("红包"));
        QVERIFY(!rig.panel->state().editing);
    }

    // Cancelling must also clear `editing`, since that state is what opens the form.
    void cancelledPrizeFormStoresNothing() {
        PanelRig rig;
        QDialog* form = newPrizeNamed(rig, QStringLiteral("红包"));
        form->findChild<QPushButton*>(QStringLiteral("prizeCancel"))->click();
        rig.settle();
        QVERIFY(rig.raffle().prizes.isEmpty());
        QVERIFY(!rig.panel->state().editing);
    }
};

QTEST_MAIN(RaffleSheetsTest)
#include "tst_raffle_sheets.moc"
