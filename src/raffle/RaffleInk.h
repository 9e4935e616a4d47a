/*
 * Converts the colour presets to their stored text and back; reading searches with rawValue, so
 * each text is written down once.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>

// The colour presets of the guest raffle screen, stored as their raw text.
enum class RaffleInk { honey, pink, mint, plum };

// A preset missing here could be written but not read back, since raffleInkFromRaw searches this
// list.
inline constexpr std::array<RaffleInk, 4> allRaffleInks{RaffleInk::honey, RaffleInk::pink, RaffleInk::mint,
                                                        RaffleInk::plum};

inline QString rawValue(RaffleInk ink) {
    switch (ink) {
        case RaffleInk::honey:
            return QStringLiteral("香槟金");
        case RaffleInk::pink:
            return QStringLiteral("珊瑚粉");
        case RaffleInk::mint:
            return QStringLiteral("薄荷青");
        case RaffleInk::plum:
            return QStringLiteral("深莓红");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

inline std::optional<RaffleInk> raffleInkFromRaw(const QString& raw) {
    for (RaffleInk ink : allRaffleInks)
        if (rawValue(ink) == raw) return ink;
    return std::nullopt;
}
