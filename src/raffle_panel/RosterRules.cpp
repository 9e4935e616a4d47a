/*
 * Computes what the roster step shows and deletes from the raffle data alone, without widgets, so
 * each function depends only on its arguments.
 */
#include "raffle_panel/RosterRules.h"

#include "raffle/Raffle.h"

namespace RosterRules {

QStringList filtered(const QStringList& tickets, const QString& search) {
    // Returns the list itself, which shares its data with the roster and so stays cheap to
    // compare.
    if (search.isEmpty()) return tickets;
    QStringList shown;
    for (const QString& ticket : tickets)
        if (ticket.contains(search, Qt::CaseInsensitive)) shown << ticket;
    return shown;
}

qsizetype availableCount(const Raffle& raffle) {
    const QSet<QString> booked = raffle.booked();
    // With tickets 7, 7, 8, 9 and 8 booked, the set ends as 7 and 9, so the count is 2.
    QSet<QString> seen;
    seen.reserve(raffle.tickets.size());
    for (const QString& ticket : raffle.tickets)
        if (!booked.contains(ticket)) seen.insert(ticket);
    return seen.size();
}

QSet<QString> replaced(const Raffle& raffle) {
    // If 3 and 5 are booked and only 5 is still a valid winner, 3 remains.
    QSet<QString> tickets = raffle.booked();
    tickets.subtract(raffle.won());
    return tickets;
}

void removeTickets(Raffle& raffle, const QSet<QString>& tickets) {
    // Matches by text, so every repeat of a doomed ticket goes too.
    const auto drop = [&](const QString& ticket) { return tickets.contains(ticket); };
    raffle.tickets.removeIf(drop);
    if (!raffle.reservations) return;
    for (auto& [key, designated] : *raffle.reservations) designated.removeIf(drop);
}

}  // namespace RosterRules
