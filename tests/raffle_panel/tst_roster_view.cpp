/*
 * Drives the roster step through real clicks and key presses on a rigged panel, then checks the
 * visible texts, the view's selection and the stored raffle. A test builds a Rig, opens it, acts,
 * and lets pending updates run with settle() before it reads results that the panel refreshes. Two
 * tests skip the panel and call RosterRules directly. The default rig holds 30 tickets, 001 to
 * 030, and the expected counts are worked out from that number.
 */
#include "raffle_panel/PanelRig.h"
#include "raffle_panel/RaffleSteps.h"
#include "raffle_panel/RosterModel.h"
#include "raffle_panel/RosterRules.h"
#include "raffle_panel/RosterView.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

namespace {

QSet<QString> set(const QStringList& tickets) {
    return QSet<QString>(tickets.begin(), tickets.end());
}

// Clicks the row of `ticket` in a list view, with `modifiers` (Ctrl adds, Shift extends).
void clickRow(QAbstractItemView* list, const QString& ticket, Qt::KeyboardModifiers modifiers = {}) {
    // match() starts at row 0 and stops at the first exact hit. On an empty model it finds
    // nothing, so the check below fails and names the ticket. That check returns from this helper
    // only, and the calling test carries on.
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, ticket, 1, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(ticket));
    // visualRect() is in viewport coordinates, so a row scrolled out of view would put the click
    // outside the visible area. Scrolling has to come first.
    list->scrollTo(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualRect(found.first()).center());
}

}  // namespace

// The roster step: counts, search, the list's selection keyed by ticket text,
// marks, and deleting the selection.
class RosterViewTest : public QObject {
    Q_OBJECT

    struct Rig : PanelRig {
        using PanelRig::PanelRig;
        // Null until open() has run, so tests that use the view must open the rig first.
        RosterView* view = nullptr;
        // Hides the base's open() to fix the step to the roster, and looks the view up only once
        // the panel exists.
        void open() {
            PanelRig::open(RaffleStep::roster);
            view = find<RosterView>("rosterStep");
        }
        QPushButton* button(const QString& name) { return find<QPushButton>(name); }
        // Another project's round rolling, set on the controller directly (selecting
        // another project is refused while one rolls).
        void rollElsewhere() {
            // A fresh random id cannot match the rig's own project, which makes the roll belong to
            // some other one.
            RaffleShow show;
            show.project = QUuid::createUuid();
            show.phase = RaffleShow::Phase::rolling;
            desk().raffleShow = show;
            settle();
        }
        QListView* list() { return find<QListView>("rosterList"); }
        // The cast is unchecked: it holds only while the list shows a RosterModel directly. A
        // proxy model in between would make it undefined behaviour.
        RosterModel* model() { return static_cast<RosterModel*>(list()->model()); }
        // Types the text key by key, as a user would, after emptying the field. An empty text
        // therefore just clears the search.
        void search(const QString& text) {
            auto* field = find<QLineEdit>("rosterSearch");
            field->clear();
            QTest::keyClicks(field, text);
        }
        // The mark the list shows for a ticket.
        RosterModel::Mark mark(const QString& ticket) { return model()->mark(ticket); }
        // The key goes to the list itself, so this exercises the keyboard path to deletion and not
        // the button.
        void pressDelete() {
            list()->setFocus();
            QTest::keyClick(list(), Qt::Key_Delete);
            settle();
        }
    };

  private slots:
    void searchIsContainmentIgnoringCaseAsTyped_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        // These four tickets are repeated as a literal in the test body below; change both
        // together, or the expected rows no longer fit.
        const QStringList roster{"NEO-001", "neo-014", "520-004", "A-100"};
        QTest::newRow("empty shows all") << "" << roster;
        QTest::newRow("lower case finds capitals") << "neo" << QStringList{"NEO-001", "neo-014"};
        QTest::newRow("digits in number or prefix") << "0" << roster;
        QTest::newRow("digits in the prefix") << "52" << QStringList{"520-004"};
        // The space counts as part of the search: "001" alone would find NEO-001, but no ticket
        // contains a space before it.
        QTest::newRow("spaces are not trimmed") << " 001" << QStringList{};
        QTest::newRow("full-width digits are not folded") << "００１" << QStringList{};
        QTest::newRow("nothing matches") << "zz" << QStringList{};
        QVERIFY(!roster.isEmpty());
    }
    void searchIsContainmentIgnoringCaseAsTyped() {
        QFETCH(QString, search);
        QFETCH(QStringList, shown);
        QCOMPARE(RosterRules::filtered({"NEO-001", "neo-014", "520-004", "A-100"}, search), shown);
    }

    void theAvailableCountCountsARepeatedTicketOnceAndABookedOneNot() {
        Raffle raffle;
        // Three distinct tickets are listed, 001 twice. The round books 002, which leaves 001 and
        // 003, so the count is 2 and not 3.
        raffle.tickets = {"001", "002", "001", "003"};
        DrawRound round;
        round.winners = {"002"};
        raffle.rounds << round;
        // The count must agree with the length of the list the raffle itself offers for drawing,
        // so the two calculations cannot drift apart.
        QCOMPARE(RosterRules::availableCount(raffle), raffle.available().size());
        QCOMPARE(RosterRules::availableCount(raffle), 2);
    }

    void anEmptyRosterOffersNothingToSelectOrDelete() {
        Rig rig(0);
        rig.open();
        QCOMPARE(rig.text("rosterCounts"), QStringLiteral("全部 0 · 可抽 0"));
        QCOMPARE(rig.model()->rowCount(), 0);
        QVERIFY(!rig.button("selectAllTickets")->isEnabled());
        QCOMPARE(rig.button("deleteSelection")->text(), QStringLiteral("删除选中（0）"));
        QVERIFY(!rig.button("deleteSelection")->isEnabled());
    }

    void ctrlAndShiftClicksSelectByTicket() {
        Rig rig;
        rig.open();
        clickRow(rig.list(), "003");
        clickRow(rig.list(), "005", Qt::ControlModifier);
        QCOMPARE(rig.view->selection(), set({"003", "005"}));
        // The range runs from the last clicked row, 005, to 008. Ticket 003 was selected
        // separately before it and must survive, giving five tickets.
        clickRow(rig.list(), "008", Qt::ShiftModifier);
        QCOMPARE(rig.view->selection(), set({"003", "005", "006", "007", "008"}));
        // Ctrl on a selected row takes it out again, so five become four.
        clickRow(rig.list(), "005", Qt::ControlModifier);
        QCOMPARE(rig.view->selection().size(), 4);
        QCOMPARE(rig.button("deleteSelection")->text(), QStringLiteral("删除选中（4）"));
    }

    void aSelectionSurvivesTheSearchAndHiddenTicketsAreDeletedToo() {
        Rig rig;
        rig.open();
        clickRow(rig.list(), "001");
        clickRow(rig.list(), "002", Qt::ControlModifier);
        // "01" matches 001 and 010 to 019. Of the two selected tickets only 001 is among them,
        // hence one selected row in the list.
        rig.search("01");
        // 001 stays selected in view; 002 is hidden but still selected.
        QCOMPARE(rig.list()->selectionModel()->selectedRows().size(), 1);
        rig.search("zzz");
        QCOMPARE(rig.model()->rowCount(), 0);
        // The two buttons follow different things: select-all needs rows in view, while delete
        // needs a selection, even one that is wholly hidden.
        QVERIFY(!rig.button("selectAllTickets")->isEnabled());
        QCOMPARE(rig.button("deleteSelection")->text(), QStringLiteral("删除选中（2）"));
        QVERIFY(rig.button("deleteSelection")->isEnabled());
        rig.click("deleteSelection");
        // Both hidden tickets go, 30 - 2 = 28, and the search text is left as it was typed.
        QCOMPARE(rig.raffle().tickets.size(), 28);
        QVERIFY(!rig.raffle().tickets.contains("001") && !rig.raffle().tickets.contains("002"));
        QVERIFY(rig.view->selection().isEmpty());
        QCOMPARE(rig.view->search(), QStringLiteral("zzz"));
        QCOMPARE(rig.text("rosterCounts"), QStringLiteral("全部 28 · 可抽 28"));
    }

    void selectAllReplacesTheSelectionWithWhatTheSearchShows() {
        Rig rig;
        rig.open();
        // 030 does not contain "00", so it would make ten selected tickets if select-all added to
        // the selection instead of replacing it.
        clickRow(rig.list(), "030");
        rig.search("00");
        rig.click("selectAllTickets");
        QCOMPARE(rig.view->selection(), set(rig.view->filtered()));
        // "00" matches 001 to 009 only; 010 and 020 have no two zeros side by side.
        QCOMPARE(rig.view->selection().size(), 9);
        QCOMPARE(rig.list()->selectionModel()->selectedRows().size(), 9);
    }

    void deletingAWinnerKeepsTheAvailableCountAndTheHistory() {
        Rig rig;
        rig.open();
        // The round books three winners, which takes the available count from 30 to 27.
        const DrawRound round = rig.drawRound();
        rig.settle();
        QCOMPARE(rig.text("rosterCounts"), QStringLiteral("全部 30 · 可抽 27"));
        const QString winner = round.winners.first();
        // Searching for a whole three-digit ticket leaves just that row, so select-all picks the
        // winner alone.
        rig.search(winner);
        rig.click("selectAllTickets");
        rig.click("deleteSelection");
        // The winner was already out of the available count, so only the total drops. The round
        // still names the ticket although the roster no longer has it.
        QCOMPARE(rig.text("rosterCounts"), QStringLiteral("全部 29 · 可抽 27"));
        QCOMPARE(rig.raffle().rounds.size(), 1);
        QCOMPARE(rig.raffle().rounds.first().winners, round.winners);
    }

    void deletingADesignatedTicketClearsItUnderEveryKey() {
        Rig rig;
        rig.desk().updateRaffle([](Raffle& raffle) {
            // 005 stands under both keys, once beside another ticket and once alone, to cover a
            // list that shrinks and a list that becomes empty.
            raffle.reservations = std::map<QString, QStringList>{{QStringLiteral("tier:幸运奖"), {"005", "006"}},
                                                                 {QStringLiteral("ABC"), {"005"}}};
        });
        rig.open();
        rig.search("005");
        rig.click("selectAllTickets");
        rig.click("deleteSelection");
        const auto& reservations = *rig.raffle().reservations;
        QCOMPARE(reservations.at("tier:幸运奖"), QStringList{"006"});
        // The key must stay with an empty list and not be erased. Checking it first also keeps
        // at() from throwing on a missing key.
        QVERIFY(reservations.count("ABC"));
        QVERIFY(reservations.at("ABC").isEmpty());
        QVERIFY(!rig.raffle().tickets.contains("005"));
    }

    void marksFollowWinsRedrawsAndRevokes() {
        Rig rig;
        rig.open();
        const DrawRound first = rig.drawRound();
        const QString replacedTicket = first.winners.first();
        // Replaces one winner of the first round, named by that round's id. This books a fourth
        // ticket: 30 - 3 - 1 = 26 available.
        const DrawRound redraw = rig.drawRound(DrawRequest{RoundKind::replace, first.id, {replacedTicket}});
        rig.desk().clearPlayback();
        rig.settle();
        QCOMPARE(rig.mark(replacedTicket), RosterModel::Mark::replaced);
        QCOMPARE(rig.mark(first.winners.at(1)), RosterModel::Mark::won);
        QCOMPARE(rig.mark(redraw.winners.first()), RosterModel::Mark::won);
        // The replaced winner stays booked: not counted as available.
        QCOMPARE(rig.text("rosterCounts"), QStringLiteral("全部 30 · 可抽 26"));
        // Revoking runs backwards: the first call takes off the redraw, the second the original
        // round. All four tickets then lose their marks.
        rig.desk().updateRaffle([](Raffle& raffle) {
            raffle.revokeLast();
            raffle.revokeLast();
        });
        rig.settle();
        for (const QString& ticket : first.winners + redraw.winners)
            QCOMPARE(rig.mark(ticket), RosterModel::Mark::none);
        QCOMPARE(rig.text("rosterCounts"), QStringLiteral("全部 30 · 可抽 30"));
    }

    void theDeleteKeyDeletesAndDoesNothingWhileThisRoundRolls() {
        Rig rig;
        rig.open();
        clickRow(rig.list(), "004");
        rig.desk().presentRaffle(true);
        rig.settle();
        // The roll took the panel to the live draw; the roster is still reachable in its state.
        QCOMPARE(rig.panel->state().tab, RaffleStep::stage);
        // The tab is set in the panel's state directly, because the roll has just moved the panel
        // away from the roster.
        rig.panel->change([](RafflePanelState& state) { state.tab = RaffleStep::roster; });
        rig.settle();
        QVERIFY(!rig.button("generateTickets")->isEnabled());
        QVERIFY(!rig.button("deleteSelection")->isEnabled());
        // The button is disabled, but the key takes another path to deletion and must be refused
        // as well, with the selection kept.
        rig.pressDelete();
        QCOMPARE(rig.raffle().tickets.size(), 30);
        QCOMPARE(rig.view->selection(), set({"004"}));
        // Search, "全选" and the selection stay usable while it rolls.
        rig.search("01");
        QVERIFY(rig.button("selectAllTickets")->isEnabled());
        rig.search("");
        // Once the round is revealed the same key press deletes 004, which shows that the
        // selection lasted through the roll.
        rig.desk().revealRaffle();
        rig.settle();
        QVERIFY(rig.list()->isVisible());
        rig.pressDelete();
        QVERIFY(!rig.raffle().tickets.contains("004"));
        QVERIFY(rig.view->selection().isEmpty());
    }

    void anotherProjectsRollDisablesDeletingAndKeepsTheSelection() {
        Rig rig;
        rig.open();
        clickRow(rig.list(), "004");
        rig.rollElsewhere();
        // Only deletion is blocked here. When the project's own round rolls, the generate button
        // is disabled too.
        QVERIFY(rig.button("generateTickets")->isEnabled());
        QVERIFY(!rig.button("deleteSelection")->isEnabled());
        rig.pressDelete();
        // Calls the deletion directly, past the disabled button and the key, so the refusal has to
        // sit in removeSelection() itself.
        rig.view->removeSelection();
        QCOMPARE(rig.raffle().tickets.size(), 30);
        QCOMPARE(rig.view->selection(), set({"004"}));
    }

    void theListChangesOnlyWithTheRosterOrTheMarks() {
        Rig rig;
        rig.open();
        // The spies are attached after open(), so the first filling of the list is not counted.
        QSignalSpy resets(rig.model(), &QAbstractItemModel::modelReset);
        QSignalSpy repaints(rig.model(), &QAbstractItemModel::dataChanged);
        // Neither a message nor a new title touches tickets or marks, so the model must stay
        // silent. A needless reset would disturb the list's selection and scroll position.
        rig.desk().message = QStringLiteral("无关");
        rig.desk().updateRaffle([](Raffle& raffle) { raffle.title = QStringLiteral("另一个标题"); });
        rig.settle();
        QCOMPARE(resets.size(), 0);
        QCOMPARE(repaints.size(), 0);
        // A draw changes marks but no rows: the three winners are announced by one dataChanged and
        // no reset.
        rig.drawRound();
        rig.settle();
        QCOMPARE(resets.size(), 0);
        QCOMPARE(repaints.size(), 1);
        // A new ticket changes the rows, so this is the one step that resets the model, to 30 + 1
        // rows.
        rig.desk().updateRaffle([](Raffle& raffle) { raffle.addTickets({"900"}); });
        rig.settle();
        QCOMPARE(resets.size(), 1);
        QCOMPARE(rig.model()->rowCount(), 31);
    }
};

QTEST_MAIN(RosterViewTest)
#include "tst_roster_view.moc"
