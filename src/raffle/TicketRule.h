#pragma once

#include "base/Json.h"

#include <QString>
#include <QStringList>

#include <set>

// How ticket numbers are generated. The numbers are kept as the operator typed
// them and are validated only by numbers().
struct TicketRule {
    static constexpr qint64 limit = 50000;       // per generation and per roster
    static constexpr qint64 maximum = 99999999;  // the largest ticket number

    QString prefix;                         // joined to each number with a hyphen; empty = none
    QString start = QStringLiteral("1");    // first number
    QString end = QStringLiteral("100");    // last number, when byCount is false
    QString count = QStringLiteral("100");  // how many numbers, when byCount is true
    bool byCount = false;
    std::set<qint64> skipped;  // excluded decimal digits: a number containing one is skipped
    QString exceptions;        // numbers kept despite an excluded digit

    bool operator==(const TicketRule&) const = default;

    // The ticket texts in ascending numeric order; throws DrawError.
    QStringList numbers() const;

    Json toJson() const;
    static TicketRule fromJson(const Json& value);
};
