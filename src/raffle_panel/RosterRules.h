#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

struct Raffle;

// The roster step's rules that need no view: its search, its status marks and
// the deletion of selected tickets.
namespace RosterRules {

// The roster as the search shows it: every ticket containing `search`, case
// ignored, in stored order; the whole roster for an empty search. The search
// is used as typed (spaces count) and full-width digits are not folded: the
// operator types a ticket as it is printed.
QStringList filtered(const QStringList& tickets, const QString& search);

// How many roster tickets may still win: Raffle::available() counted, without
// building the list (a repeated ticket counts once, a booked one not at all).
qsizetype availableCount(const Raffle& raffle);

// Winners of live rounds whom a live redraw has replaced: booked, yet not valid.
QSet<QString> replaced(const Raffle& raffle);

// Removes the tickets from the roster and from the designations under every
// award key; keys stay, rounds keep their winners.
void removeTickets(Raffle& raffle, const QSet<QString>& tickets);

}  // namespace RosterRules
