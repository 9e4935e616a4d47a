/*
 * Turns the JSON bytes of a request into typed fields, or into nothing when a rule is broken.
 * Decoding checks the nesting, parses, converts the three required keys, and then passes each
 * optional key with its matching reader to one shared helper. The readers check the JSON type
 * first, so a string holding digits is not taken for a number.
 */
#include "remote/Request.h"

#include "base/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

using Document = nlohmann::json;

// Whether the key is there at all; a null counts as absent.
const Document* field(const Document& object, const char* key) {
    auto it = object.find(key);
    // The pointer leads into `object`, so it is valid only while that document lives unchanged.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A JSON number with an integral value inside the signed 64-bit range: 7 and 7.0 pass, 7.5 and 2^63 fail.
std::optional<qint64> integer(const Document& value) {
    // The library's integer test is also true for unsigned values, and its parser stores
    // non-negative integers as unsigned. So -7 is read here, while 7 goes to the next branch for
    // its range check.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto number = value.get<quint64>();
        if (number > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        constexpr double limit = 9223372036854775808.0;  // 2^63, exact as a double
        // The upper bound is exclusive because 2^63 does not fit, while -2^63 does and passes. The
        // check comes before the cast, since converting an out-of-range double is undefined
        // behaviour.
        if (!std::isfinite(number) || std::trunc(number) != number || number < -limit || number >= limit)
            return std::nullopt;
        return qint64(number);
    }
    return std::nullopt;
}

std::optional<QString> text(const Document& value) {
    if (!value.is_string()) return std::nullopt;
    return QString::fromStdString(value.get_ref<const std::string&>());
}

std::optional<double> number(const Document& value) {
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

// Reads an optional key into `out`; false when it is present with the wrong type.
template <typename T, typename Read>
bool optional(const Document& object, const char* key, std::optional<T>& out, Read read) {
    const Document* value = field(object, key);
    if (!value) return true;
    // A mistyped value leaves `out` empty, which is how the caller tells it from an absent key,
    // where the result is true.
    out = read(*value);
    return out.has_value();
}

}  // namespace

std::optional<Request> Request::decode(const QByteArray& data) {
    if (!json::withinDepthLimit(data.constBegin(), data.constEnd())) return std::nullopt;
    // With exceptions switched off, malformed JSON yields a discarded value instead of a throw,
    // hence the test below.
    const Document object = Document::parse(data.begin(), data.end(), nullptr, false);
    if (object.is_discarded() || !object.is_object()) return std::nullopt;
    const Document* seq = field(object, "seq");
    const Document* stamp = field(object, "stamp");
    const Document* action = field(object, "action");
    if (!seq || !stamp || !action) return std::nullopt;
    const auto seqValue = integer(*seq);
    const auto stampValue = text(*stamp);
    const auto actionValue = text(*action);
    if (!seqValue || !stampValue || !actionValue) return std::nullopt;

    Request request;
    request.seq = *seqValue;
    request.stamp = *stampValue;
    request.action = *actionValue;
    const auto boolean = [](const Document& value) -> std::optional<bool> {
        if (!value.is_boolean()) return std::nullopt;
        return value.get<bool>();
    };
    if (!optional(object, "id", request.id, text) || !optional(object, "n", request.n, integer) ||
        !optional(object, "vision", request.vision, boolean) || !optional(object, "seen", request.seen, text) ||
        !optional(object, "x", request.x, number) || !optional(object, "y", request.y, number))
        return std::nullopt;
    return request;
}
