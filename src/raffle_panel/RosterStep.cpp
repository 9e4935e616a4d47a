/*
 * Builds the roster view and turns its generate request into the `generating` flag of the panel's
 * state, with the panel as the connection's context.
 */
#include "raffle_panel/RosterStep.h"

#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/RosterView.h"

RaffleStepView* makeRosterStep(RafflePanel& panel, QWidget* parent) {
    auto* view = new RosterView(panel, parent);
    QObject::connect(view, &RosterView::generateRequested, &panel,
                     [&panel] { panel.change([](RafflePanelState& state) { state.generating = true; }); });
    return view;
}
