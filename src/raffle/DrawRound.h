#pragma once

#include "base/Json.h"
#include "raffle/RoundKind.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <map>
#include <optional>

// One draw round. Rounds are appended in draw order and never removed; a
// revoked round keeps its place with its revocation time.
struct DrawRound {
    QUuid id = QUuid::createUuid();
    double date = json::nowSinceReferenceDate();  // seconds since 2001-01-01
    QString label;                                // the award label, fixed at draw time
    std::optional<QUuid> prizeID;                 // absent for a round of the simple mode
    QStringList winners;                          // in draw order
    std::optional<RoundKind> kind;                // absent reads as regular
    std::optional<QUuid> source;                  // the round a redraw or extra draw refers to
    std::optional<QStringList> originals;         // the source round's winners replaced or supplemented
    std::optional<QStringList> designated;        // winners that came from designated numbers
    std::optional<double> revoked;                // absent: the round is live
    std::optional<bool> tracksPickup;
    std::optional<std::map<QString, bool>> pickups;

    bool operator==(const DrawRound&) const = default;

    bool isLive() const { return !revoked; }
    RoundKind action() const { return kind.value_or(RoundKind::regular); }
    // The recorded pickup state; else false when pickups are tracked; else absent.
    std::optional<bool> received(const QString& ticket) const;
    // "已领取", "未领取" or "未登记".
    QString pickupLabel(const QString& ticket) const;

    Json toJson() const;
    static DrawRound fromJson(const Json& value);
};
