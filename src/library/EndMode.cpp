/*
 * Maps end modes to their stored text and menu titles, and stored text back to a mode. The raw
 * values are the storage format, so changing one makes older stored modes unreadable.
 */
#include "library/EndMode.h"

QString rawValue(EndMode mode) {
    switch (mode) {
        case EndMode::hold:
            return QStringLiteral("hold");
        case EndMode::repeatOne:
            return QStringLiteral("repeatOne");
        case EndMode::black:
            return QStringLiteral("black");
        case EndMode::advance:
            return QStringLiteral("advance");
        case EndMode::home:
            return QStringLiteral("home");
    }
    // The switch has no default; a value outside the enum would reach this, which is undefined
    // behaviour.
    Q_UNREACHABLE();
}

QString title(EndMode mode) {
    switch (mode) {
        case EndMode::hold:
            return QStringLiteral("停留画面");
        case EndMode::repeatOne:
            return QStringLiteral("单个循环");
        case EndMode::black:
            return QStringLiteral("播完黑屏");
        case EndMode::advance:
            return QStringLiteral("自动下一条");
        case EndMode::home:
            return QStringLiteral("回主画面");
    }
    Q_UNREACHABLE();
}

std::optional<EndMode> endModeFromRawValue(const QString& raw) {
    // Searching through rawValue keeps both directions in step, provided that a new mode is also
    // in allEndModes.
    for (const EndMode mode : allEndModes)
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}
