#pragma once

#include "library/Json.h"
#include "raffle/DrawPrize.h"
#include "raffle/DrawRound.h"
#include "raffle/Framing.h"
#include "raffle/RaffleInk.h"
#include "raffle/RaffleRGB.h"
#include "raffle/RaffleTextStyle.h"
#include "raffle/TicketRule.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <map>
#include <optional>

// The lucky draw of one project: the look of the guest raffle screen, the
// roster with the rule of its last generation, the award settings with the
// numbers designated in advance, and the append-only history of rounds.
struct Raffle {
    static constexpr qint64 maxBatch = 12;  // most winners per round and per screen page
    static inline const QStringList tiers{
        QStringLiteral("特等奖"), QStringLiteral("一等奖"), QStringLiteral("二等奖"), QStringLiteral("三等奖"),
        QStringLiteral("四等奖"), QStringLiteral("五等奖"), QStringLiteral("六等奖"), QStringLiteral("七等奖"),
        QStringLiteral("八等奖"), QStringLiteral("九等奖"), QStringLiteral("十等奖"), QStringLiteral("幸运奖"),
    };

    QString title = QStringLiteral("婚礼幸运抽奖");
    std::optional<Framing> framing;                                // absent reads as Framing()
    std::optional<std::map<QString, RaffleTextStyle>> textStyles;  // keyed by a layer's raw text
    std::optional<RaffleInk> ink;                                  // absent reads as honey
    std::optional<RaffleRGB> defaultTextColor;
    std::optional<std::map<QString, QStringList>> reservations;  // designated numbers per award key
    std::optional<QUrl> background;
    QStringList tickets;    // the roster, in order of addition
    TicketRule rule;        // the rule of the last successful generation
    bool advanced = false;  // false: draw by award tier; true: draw by prize
    QString tier = QStringLiteral("幸运奖");
    std::map<QString, qint64> batches;  // winners per round per tier of the simple mode
    QList<DrawPrize> prizes;
    std::optional<QUuid> chosen;  // the current prize of the advanced mode
    QList<DrawRound> rounds;      // in draw order, revoked ones included

    bool operator==(const Raffle&) const = default;

    // The title as stored, or the default title when it holds only white space.
    QString screenTitle() const;

    Json toJson() const;
    static Raffle fromJson(const Json& value);
};
