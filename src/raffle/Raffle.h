#pragma once

#include "base/Json.h"
#include "raffle/DrawPlan.h"
#include "raffle/DrawPrize.h"
#include "raffle/DrawRequest.h"
#include "raffle/DrawRound.h"
#include "raffle/Framing.h"
#include "raffle/RaffleInk.h"
#include "raffle/RaffleRGB.h"
#include "raffle/RaffleTextStyle.h"
#include "raffle/RandomSource.h"
#include "raffle/SecureRandom.h"
#include "raffle/TicketRule.h"

#include <QList>
#include <QSet>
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

    // Roster. Appends the given tickets the roster lacks, in order, each once;
    // returns how many were appended. Throws DrawError past TicketRule::limit.
    qint64 addTickets(const QStringList& newTickets);

    // The current award.
    std::optional<DrawPrize> prize() const;  // the chosen prize, when it exists
    QString label() const;
    qint64 batch() const;  // winners per round, at most maxBatch
    qint64 quota() const;  // units the current award may still give
    qint64 remaining(const DrawPrize& prize) const;
    QString awardKey() const;
    // The award key: a prize id's upper-case UUID text, else "tier:" + label.
    static QString key(const QString& label, const std::optional<QUuid>& prizeID);

    // Eligibility. A stored roster may repeat a number; it is offered once.
    QSet<QString> booked() const;                           // every winner of every live round, replaced ones included
    QStringList available() const;                          // the roster less booked numbers, in roster order
    QStringList candidates(const QString& awardKey) const;  // less numbers designated for other awards

    // Drawing; each throws DrawError and changes nothing on refusal.
    void designate(const QSet<QString>& picked);
    DrawPlan plan(const DrawRequest& request) const;
    DrawRound draw(const DrawRequest& request, RandomSource& random = secureRandom());

    // Round bookkeeping.
    QSet<QString> replaced(const QUuid& roundID) const;  // originals of live redraws of that round
    QStringList active(const DrawRound& round) const;    // the round's valid winners
    QSet<QString> won() const;
    QString status(const QString& ticket, const DrawRound& round) const;
    void revokeLast(double now = json::nowSinceReferenceDate());
    void setPickup(const QUuid& roundID, const QString& ticket, bool received);
    QStringList reminderTickets() const;  // winners still to collect, in draw order

    // The draw results as CSV text: BOM, header, CR LF between lines.
    QString csv() const;

    Json toJson() const;
    static Raffle fromJson(const Json& value);
};
