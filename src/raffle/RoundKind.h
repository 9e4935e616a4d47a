/*
 * Converts a round's kind to its stored text and back, with rawValue as the table for both
 * directions.
 */
#pragma once

#include <QString>

#include <optional>

// The kind of a draw round, stored as its raw text.
enum class RoundKind { regular, replace, extra };

// These texts are stored data: after a rewording, roundKindFromRaw would return nullopt for the
// old text.
inline QString rawValue(RoundKind kind) {
    switch (kind) {
        case RoundKind::regular:
            return QStringLiteral("开奖");
        case RoundKind::replace:
            return QStringLiteral("重抽");
        case RoundKind::extra:
            return QStringLiteral("补抽");
    }
    return {};
}

inline std::optional<RoundKind> roundKindFromRaw(const QString& raw) {
    // A new kind must be listed here too, or its text would not read back.
    for (RoundKind kind : {RoundKind::regular, RoundKind::replace, RoundKind::extra})
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}
