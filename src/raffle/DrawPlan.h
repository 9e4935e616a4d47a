#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// A checked draw request: the award the round will carry, the numbers that may
// win (in roster order, each once) and how many win (1 to 12).
struct DrawPlan {
    QString label;
    std::optional<QUuid> id;  // the prize; absent in the simple mode
    QStringList pool;
    qint64 count = 0;

    bool operator==(const DrawPlan&) const = default;
};
