#include "raffle_panel/GenerationSave.h"

#include "controller/Desk.h"
#include "raffle/DrawError.h"

void storeGeneration(Desk& desk, const TicketRule& rule, const QStringList& numbers) {
    if (desk.isDrawing()) throw DrawError(QStringLiteral("请先停止并揭晓本轮抽奖。"));
    Raffle raffle = desk.project().raffle.value_or(Raffle());
    const qint64 added = raffle.addTickets(numbers);
    raffle.rule = rule;
    // A store that fails tells its own sentence, which the count must not cover.
    if (!desk.mutateProject([&](Project& project) { project.raffle = raffle; })) return;
    desk.message = QStringLiteral("新增 %1 个号码，跳过 %2 个重复号码。").arg(added).arg(numbers.size() - added);
}
