#include "raffle_panel/SettingsStep.h"

#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/StepPlaceholder.h"

RaffleStepView* makeSettingsStep(RafflePanel& panel, QWidget* parent) {
    (void)panel;
    auto* view = new RaffleStepView(parent);
    view->setObjectName(QStringLiteral("settingsStep"));
    fillWithPlaceholder(*view, QStringLiteral("settingsStepPlaceholder"), QStringLiteral("奖项设置"));
    return view;
}
