/*
 * Names the raffle screen's text layers and gives each a raw key and a label for the operator.
 * Reading a key back walks allRaffleTextParts and compares against rawValue, so both directions
 * share a single table of keys.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>

// The five text layers of the guest raffle screen, in screen order. The raw
// text keys the layer's entry in Raffle::textStyles.
enum class RaffleTextPart { title, award, numbers, caption, reminders };

// raffleTextPartFromRaw searches only this list: a new enumerator needs an entry here and a larger
// array size, or its key would not read back.
inline constexpr std::array<RaffleTextPart, 5> allRaffleTextParts{RaffleTextPart::title, RaffleTextPart::award,
                                                                  RaffleTextPart::numbers, RaffleTextPart::caption,
                                                                  RaffleTextPart::reminders};

inline QString rawValue(RaffleTextPart part) {
    switch (part) {
        case RaffleTextPart::title:
            return QStringLiteral("title");
        case RaffleTextPart::award:
            return QStringLiteral("award");
        case RaffleTextPart::numbers:
            return QStringLiteral("numbers");
        case RaffleTextPart::caption:
            return QStringLiteral("caption");
        case RaffleTextPart::reminders:
            return QStringLiteral("reminders");
    }
    // Reached only by a value outside the enumerators; the result is a null string.
    return {};
}

// The layer's name in the operator's controls.
inline QString label(RaffleTextPart part) {
    switch (part) {
        case RaffleTextPart::title:
            return QStringLiteral("抽奖名称");
        case RaffleTextPart::award:
            return QStringLiteral("奖项名称");
        case RaffleTextPart::numbers:
            return QStringLiteral("抽奖号码");
        case RaffleTextPart::caption:
            return QStringLiteral("开奖说明");
        case RaffleTextPart::reminders:
            return QStringLiteral("待领奖栏");
    }
    return {};
}

// The match is exact, so "Title" or an empty string gives nullopt.
inline std::optional<RaffleTextPart> raffleTextPartFromRaw(const QString& raw) {
    for (RaffleTextPart part : allRaffleTextParts)
        if (rawValue(part) == raw) return part;
    return std::nullopt;
}
