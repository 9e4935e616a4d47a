/*
 * Fills a step's view, edge to edge, with a single Placeholder.
 */
#include "raffle_panel/StepPlaceholder.h"

#include "kit/Placeholder.h"

#include <QVBoxLayout>

void fillWithPlaceholder(RaffleStepView& view, const QString& objectName, const QString& note) {
    // Needs a view without a layout: Qt does not install a second one on the same widget.
    auto* column = new QVBoxLayout(&view);
    column->setContentsMargins(0, 0, 0, 0);
    auto* stand = new Placeholder(objectName, note, &view);
    stand->setMinimumHeight(120);
    column->addWidget(stand);
}
