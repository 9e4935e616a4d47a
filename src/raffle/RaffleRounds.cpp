/*
 * Derives the standing of winners from the round history and records revocations and pickups.
 * Later rounds refer back to earlier ones by id, so a winner's state depends on the live redraws
 * and extra draws that name it, and revoking one of those restores the earlier state.
 */
#include "raffle/Raffle.h"

#include <QHash>

#include <algorithm>

QSet<QString> Raffle::replaced(const QUuid& roundID) const {
    QSet<QString> tickets;
    for (const DrawRound& round : rounds)
        if (round.isLive() && round.kind == RoundKind::replace && round.source == roundID && round.originals)
            for (const QString& ticket : *round.originals) tickets.insert(ticket);
    return tickets;
}

QStringList Raffle::active(const DrawRound& round) const {
    if (!round.isLive()) return {};
    const QSet<QString> gone = replaced(round.id);
    QStringList valid = round.winners;
    if (!gone.isEmpty()) valid.removeIf([&](const QString& ticket) { return gone.contains(ticket); });
    return valid;
}

// Smaller than booked() after a redraw, as replaced winners are left out.
QSet<QString> Raffle::won() const {
    QSet<QString> tickets;
    for (const DrawRound& round : rounds)
        for (const QString& ticket : active(round)) tickets.insert(ticket);
    return tickets;
}

QString Raffle::status(const QString& ticket, const DrawRound& round) const {
    // The order sets priority: revocation hides a replacement, and a replacement hides an extra
    // draw. plan() compares the plain valid text exactly.
    if (!round.isLive()) return QStringLiteral("已撤销");
    if (replaced(round.id).contains(ticket)) return QStringLiteral("已被重抽替换");
    const bool supplemented = std::any_of(rounds.begin(), rounds.end(), [&](const DrawRound& other) {
        return other.isLive() && other.kind == RoundKind::extra && other.source == round.id && other.originals &&
               other.originals->contains(ticket);
    });
    return supplemented ? QStringLiteral("有效 · 已补抽") : QStringLiteral("有效");
}

void Raffle::revokeLast(double now) {
    // Searching from the end makes repeated calls undo rounds from newest to oldest; with no live
    // round nothing happens.
    const auto last =
        std::find_if(rounds.rbegin(), rounds.rend(), [](const DrawRound& round) { return round.isLive(); });
    if (last != rounds.rend()) last->revoked = now;
}

void Raffle::setPickup(const QUuid& roundID, const QString& ticket, bool received) {
    const auto found =
        std::find_if(rounds.begin(), rounds.end(), [&](const DrawRound& round) { return round.id == roundID; });
    // An unknown round, a revoked round and a replaced winner are all ignored silently.
    if (found == rounds.end() || !active(*found).contains(ticket)) return;
    if (!found->pickups) found->pickups.emplace();
    (*found->pickups)[ticket] = received;
}

QStringList Raffle::reminderTickets() const {
    // Tickets already redrawn or supplemented, grouped by source round in one pass.
    QHash<QUuid, QSet<QString>> handled;
    for (const DrawRound& round : rounds)
        if (round.isLive() && (round.kind == RoundKind::replace || round.kind == RoundKind::extra) && round.source &&
            round.originals)
            for (const QString& ticket : *round.originals) handled[*round.source].insert(ticket);
    QStringList tickets;
    for (const DrawRound& round : rounds) {
        if (!round.isLive()) continue;
        const QSet<QString> done = handled.value(round.id);
        // Comparing with false also leaves out winners whose pickup state is unknown, so rounds
        // without tracking add only tickets explicitly recorded as not collected.
        for (const QString& winner : round.winners)
            if (round.received(winner) == false && !done.contains(winner)) tickets << winner;
    }
    return tickets;
}
