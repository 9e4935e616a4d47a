#include "raffle_panel/ModeStep.h"

#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/StepPlaceholder.h"

RaffleStepView* makeModeStep(RafflePanel& panel, QWidget* parent) {
    (void)panel;
    auto* view = new RaffleStepView(parent);
    view->setObjectName(QStringLiteral("modeStep"));
    fillWithPlaceholder(*view, QStringLiteral("modeStepPlaceholder"), QStringLiteral("抽奖模式"));
    return view;
}
