#include "raffle_panel/GeneratorSheet.h"

#include "kit/Placeholder.h"
#include "raffle_panel/RafflePanel.h"

QDialog* makeGeneratorSheet(RafflePanel& panel, QWidget* parent) {
    (void)panel;
    return new PlaceholderSheet(QStringLiteral("ticketGenerator"), QStringLiteral("生成号码"), parent);
}
