#pragma once

#include "base/Json.h"

#include <QString>
#include <QUuid>

// One prize of the advanced mode; rounds and designations refer to it by id.
struct DrawPrize {
    QUuid id = QUuid::createUuid();
    QString tier = QStringLiteral("一等奖");
    QString name;      // may be empty
    qint64 total = 1;  // units in all
    qint64 batch = 1;  // units drawn per round

    bool operator==(const DrawPrize&) const = default;

    // The tier alone, or tier · name when the prize has a name.
    QString label() const;

    Json toJson() const;
    static DrawPrize fromJson(const Json& value);
};
