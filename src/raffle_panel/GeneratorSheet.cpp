#include "raffle_panel/GeneratorSheet.h"

#include "raffle_panel/GenerationSave.h"
#include "raffle_panel/RafflePanel.h"
#include "raffle_panel/TicketGenerator.h"

QDialog* makeGeneratorSheet(RafflePanel& panel, QWidget* parent) {
    // Each opening starts from the rule of the last successful generation.
    return new TicketGenerator(
        panel.raffle().rule,
        [&desk = panel.desk()](const TicketRule& rule, const QStringList& numbers) {
            storeGeneration(desk, rule, numbers);
        },
        parent);
}
