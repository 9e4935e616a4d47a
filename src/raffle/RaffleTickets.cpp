/*
 * Appends new tickets to the roster in their given order, dropping those already held and repeats
 * within the batch.
 */
#include "raffle/DrawError.h"
#include "raffle/Raffle.h"

qint64 Raffle::addTickets(const QStringList& newTickets) {
    QSet<QString> held(tickets.begin(), tickets.end());
    QStringList added;
    for (const QString& ticket : newTickets) {
        if (held.contains(ticket)) continue;
        held.insert(ticket);
        added << ticket;
    }
    // Thrown before tickets is touched, so a batch that is too large adds nothing at all.
    if (held.size() > TicketRule::limit) throw DrawError(QStringLiteral("每个项目最多保存 50000 个号码。"));
    tickets += added;
    return added.size();
}
