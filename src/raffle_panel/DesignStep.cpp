/*
 * Creates the step's view under the given parent, names it and fills it with a placeholder before
 * handing it back.
 */
#include "raffle_panel/DesignStep.h"

#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/StepPlaceholder.h"

DesignStepView* makeDesignStep(RafflePanel& panel, QWidget* parent) {
    (void)panel;
    auto* view = new DesignStepView(parent);
    view->setObjectName(QStringLiteral("designStep"));
    fillWithPlaceholder(*view, QStringLiteral("designStepPlaceholder"), QStringLiteral("背景与名称"));
    return view;
}
