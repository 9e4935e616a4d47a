#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// An id as the phone reads it: uppercase with hyphens, no braces; the empty text for none.
inline QString uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}
inline QString uuidText(const std::optional<QUuid>& id) {
    return id ? uuidText(*id) : QString();
}
