/*
 * Parses with std::from_chars, which ignores the locale and, unlike this function, takes no
 * leading plus.
 */
#include "slides/StrictNumber.h"

#include <charconv>
#include <cmath>

std::optional<double> strictNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1.5s" stops before the end, and "inf" parses but is not finite; both give none.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}
