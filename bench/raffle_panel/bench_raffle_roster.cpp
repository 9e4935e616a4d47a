// Prints what the roster step costs the GUI thread with 50000 tickets: shown,
// a search keystroke, select all, deletions and a publish that touches
// neither the roster nor the marks. Each figure runs to the repainted list.

#include "BenchFigures.h"
#include "controller/RaffleRig.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RaffleSteps.h"
#include "raffle_panel/RosterModel.h"
#include "raffle_panel/RosterRules.h"
#include "raffle_panel/RosterView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QThreadPool>
#include <QtTest>

#include <cstdio>

namespace {

constexpr int tickets = 50000;
// About 16.7 ms, one repaint at 60 a second. A median above it gets the OVER ONE FRAME mark; a
// single slow run does not.
constexpr double frame = 1000.0 / 60;

void report(const char* what, const std::vector<double>& times) {
    const double middle = median(times);
    std::printf("%-52s median %8.3f ms   slowest %8.3f ms   (%zu runs)%s\n", what, middle,
                *std::max_element(times.begin(), times.end()), times.size(), middle > frame ? "   OVER ONE FRAME" : "");
}

// Waits for the worker threads, as they would be between two gestures of the
// operator: a save checks its bytes there.
void idle() {
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform as it is built. A platform named
    // in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RaffleRig rig(tickets);
    Desk& desk = rig.desk();
    const QStringList roster = rig.raffle().tickets;
    const int runs = 15;

    {
        std::vector<double> times;
        RosterModel model;
        QListView list;
        list.setUniformItemSizes(true);
        list.setModel(&model);
        list.resize(600, 500);
        list.show();
        for (int run = 0; run < runs; ++run) {
            // Back to an empty, painted list, so each run pays for the whole way from no rows to
            // 50000.
            model.setRows({});
            QCoreApplication::processEvents();
            list.viewport()->repaint();
            times.push_back(timeMs([&] {
                model.setRows(roster);
                QCoreApplication::processEvents();
                list.viewport()->repaint();
            }));
        }
        report("floor: list model reset to 50000 rows, painted", times);
        times.clear();
        for (int run = 0; run < runs; ++run)
            times.push_back(timeMs([&] { RosterRules::filtered(roster, QStringLiteral("7")); }));
        report("floor: case-insensitive filter of 50000 tickets", times);
        times.clear();
        // An edit that changes nothing: what remains is the cost of updateRaffle itself, a floor
        // for the edits below.
        for (int run = 0; run < runs; ++run) times.push_back(timeMs([&] { desk.updateRaffle([](Raffle&) {}); }));
        report("floor: raffle edit, roster unchanged, library stored", times);
        // A changed library keeps the stored one as the backup once it knows that one decodes.
        times.clear();
        const QSet<QString> first(roster.begin(), roster.begin() + 1000);
        for (int run = 0; run < runs; ++run) {
            // Waits out the byte check of the save before, so it doesn't compete with the edit
            // being timed.
            idle();
            times.push_back(
                timeMs([&] { desk.updateRaffle([&](Raffle& r) { RosterRules::removeTickets(r, first); }); }));
            // Puts the tickets back outside the timing, so the next run again goes from 50000 to
            // 49000.
            desk.updateRaffle([&](Raffle& raffle) { raffle.tickets = roster; });
        }
        report("floor: raffle edit less 1000 tickets, library stored", times);
    }

    // The panel builds every step at once; the roster is read when its step is first shown.
    const auto openPanel = [&] {
        auto panel = std::make_unique<RafflePanel>(desk);
        panel->resize(900, 760);
        static_cast<QWidget*>(panel.get())->show();  // RafflePanel::show() is the raffle show
        QCoreApplication::processEvents();
        return panel;
    };
    const auto showStep = [](RafflePanel& panel, const QString& step) {
        panel.change([&](RafflePanelState& state) { state.tab = step; });
        QCoreApplication::processEvents();
        // The second turn of the event loop takes what the first may have posted, such as a
        // layout; repaint() then paints at once and not at some later turn.
        QCoreApplication::processEvents();
        panel.repaint();
    };
    std::vector<double> shown;
    for (int run = 0; run < 5; ++run) {
        // Only the first look at the step reads the roster, so each run needs a new panel. Opening
        // it is left out of the time.
        std::unique_ptr<RafflePanel> fresh = openPanel();
        shown.push_back(timeMs([&] { showStep(*fresh, RaffleStep::roster); }));
    }
    report("roster step shown (first look, laid out, painted)", shown);

    std::unique_ptr<RafflePanel> panel = openPanel();
    showStep(*panel, RaffleStep::roster);
    auto& view = *panel->findChild<RosterView*>(QStringLiteral("rosterStep"));
    auto* list = view.findChild<QListView*>(QStringLiteral("rosterList"));
    auto* search = view.findChild<QLineEdit*>(QStringLiteral("rosterSearch"));
    auto* selectAll = view.findChild<QPushButton*>(QStringLiteral("selectAllTickets"));
    // The list lays its rows out on the next turn of the event loop: take that turn, then paint.
    const auto paint = [&] {
        QCoreApplication::processEvents();
        list->viewport()->repaint();
    };

    std::vector<double> keystrokes;
    for (int run = 0; run < runs; ++run) {
        // Emptied and painted first: left alone, the field would read 77 on the second run, and
        // the filter would be another one.
        search->clear();
        paint();
        keystrokes.push_back(timeMs([&] {
            QTest::keyClick(search, Qt::Key_7);
            paint();
        }));
    }
    report("search keystroke \"7\" to the filtered list painted", keystrokes);
    std::vector<double> widening;
    for (int run = 0; run < runs; ++run) {
        // Filled without being timed; the backspace then empties the field and brings back the
        // whole list.
        search->setText(QStringLiteral("7"));
        paint();
        widening.push_back(timeMs([&] {
            QTest::keyClick(search, Qt::Key_Backspace);
            paint();
        }));
    }
    report("backspace back to all 50000 painted", widening);

    std::vector<double> all;
    for (int run = 0; run < runs; ++run) {
        // With the selection of the run before still there, the click would have nothing new to
        // select.
        list->clearSelection();
        paint();
        all.push_back(timeMs([&] {
            selectAll->click();
            paint();
        }));
    }
    report("select all 50000", all);
    list->clearSelection();

    // Deletions change the desk's roster, so each run puts it back, has the list show it and waits
    // for the save's check before the clock runs.
    const auto restore = [&] {
        desk.updateRaffle([&](Raffle& raffle) { raffle.tickets = roster; });
        paint();
        idle();
    };
    std::vector<double> thousand;
    for (int run = 0; run < runs; ++run) {
        restore();
        auto* model = list->model();
        // Both ends count, so rows 0 to 999 are 1000 tickets. They are selected through the
        // selection model, outside the timing: the figure holds the deletion and not the gesture.
        list->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(999, 0)),
                                       QItemSelectionModel::ClearAndSelect);
        thousand.push_back(timeMs([&] {
            view.removeSelection();
            paint();
        }));
    }
    report("delete 1000 (edit, library stored, list painted)", thousand);

    std::vector<double> everything;
    for (int run = 0; run < 5; ++run) {
        restore();
        selectAll->click();
        everything.push_back(timeMs([&] {
            view.removeSelection();
            paint();
        }));
    }
    report("delete all 50000", everything);
    // The last deletion left no tickets; the figures below are meant for a full roster.
    restore();

    // From the write to the panel's refresh and the repainted list.
    std::vector<double> unrelated;
    for (int run = 0; run < runs; ++run)
        unrelated.push_back(timeMs([&] {
            // The run number makes each text new, so no write repeats the value already there.
            desk.message = QStringLiteral("无关的消息 %1").arg(run);
            paint();
        }));
    report("publish touching neither roster nor marks", unrelated);
    std::vector<double> retitled;
    for (int run = 0; run < runs; ++run) {
        // The edit and its store stay outside the timing here, as their floor is printed above;
        // timed is only the turn of the event loop after it, with the repaint.
        desk.updateRaffle([&](Raffle& raffle) { raffle.title = QStringLiteral("标题 %1").arg(run); });
        retitled.push_back(timeMs(paint));
    }
    report("raffle title edited: the panel's refresh after it", retitled);
    return 0;
}
