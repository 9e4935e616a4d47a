#pragma once

#include <QString>

#include <array>
#include <optional>

// What happens when an item ends. Stored by its raw value.
enum class EndMode { hold, repeatOne, black, advance, home };

// Every case, in the order menus offer them.
inline constexpr std::array allEndModes{EndMode::hold, EndMode::repeatOne, EndMode::black, EndMode::advance,
                                        EndMode::home};

QString rawValue(EndMode mode);
QString title(EndMode mode);
// Exactly the five raw values, case-sensitive; nothing for any other text.
std::optional<EndMode> endModeFromRawValue(const QString& raw);
