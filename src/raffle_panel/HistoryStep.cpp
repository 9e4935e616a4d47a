#include "raffle_panel/HistoryStep.h"

#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/StepPlaceholder.h"

RaffleStepView* makeHistoryStep(RafflePanel& panel, QWidget* parent) {
    (void)panel;
    auto* view = new RaffleStepView(parent);
    view->setObjectName(QStringLiteral("history"));
    fillWithPlaceholder(*view, QStringLiteral("historyPlaceholder"), QStringLiteral("中奖名单"));
    return view;
}
