/*
 * Returns a step view named canvasBody that holds a placeholder with the text 画布编辑; the panel is
 * not read.
 */
#include "raffle_panel/CanvasBody.h"

#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/StepPlaceholder.h"

RaffleStepView* makeCanvasBody(RafflePanel& panel, QWidget* parent) {
    (void)panel;
    auto* view = new RaffleStepView(parent);
    view->setObjectName(QStringLiteral("canvasBody"));
    fillWithPlaceholder(*view, QStringLiteral("canvasBodyPlaceholder"), QStringLiteral("画布编辑"));
    return view;
}
