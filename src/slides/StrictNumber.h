#pragma once

#include <optional>
#include <string_view>

// A decimal number that is the whole text (no spaces, no trailing junk) and
// finite; anything else is none.
std::optional<double> strictNumber(std::string_view text);
