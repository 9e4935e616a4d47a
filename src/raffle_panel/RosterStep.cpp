#include "raffle_panel/RosterStep.h"

#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/StepPlaceholder.h"

RaffleStepView* makeRosterStep(RafflePanel& panel, QWidget* parent) {
    (void)panel;
    auto* view = new RaffleStepView(parent);
    view->setObjectName(QStringLiteral("rosterStep"));
    fillWithPlaceholder(*view, QStringLiteral("rosterStepPlaceholder"), QStringLiteral("号码名单"));
    return view;
}
