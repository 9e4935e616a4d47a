#include "raffle_panel/LiveDrawStep.h"

#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/StepPlaceholder.h"

RaffleStepView* makeLiveDrawStep(RafflePanel& panel, QWidget* parent) {
    (void)panel;
    auto* view = new RaffleStepView(parent);
    view->setObjectName(QStringLiteral("stage"));
    fillWithPlaceholder(*view, QStringLiteral("stagePlaceholder"), QStringLiteral("正式抽奖"));
    return view;
}
