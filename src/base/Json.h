#pragma once

// The stored JSON form shared by every record: compact UTF-8 with keys in
// declaration order, optional keys written only when present, strict reading.
// Encoders throw JsonEncodingError (a non-finite number); decoders throw
// JsonDecodingError, which fails the record and every record holding it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>

using Json = nlohmann::ordered_json;

struct JsonEncodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct JsonDecodingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Text nested deeper than json::depthLimit; refused before any value is built.
struct JsonTooDeepError : JsonDecodingError {
    using JsonDecodingError::JsonDecodingError;
};

namespace json {

// Text form: compact, non-ASCII written directly.
QByteArray dump(const Json& value);
// The same text with each node named in `splices` written as the text given
// for it, so that a long list need not become a tree node per item: the tree
// holds a stand-in and the list's text is written straight from its values.
using Splices = std::unordered_map<const Json*, QByteArray>;
QByteArray dump(const Json& value, const Splices& splices);
// The text dump(fromStrings(items)) gives, without the tree.
QByteArray dumpStrings(const QStringList& items);
// The most arrays and objects one inside another that any text read may hold.
// Every record of ours stays under ten; copying, comparing and writing a value
// recurse once per level, and this keeps them far from any thread's stack.
constexpr int depthLimit = 256;
// Whether no array or object in the text lies deeper than depthLimit; a
// one-pass scan of the bytes, so that no deep value is ever built.
bool withinDepthLimit(const char* begin, const char* end);
// Throws JsonTooDeepError past depthLimit, JsonDecodingError on malformed text.
Json parse(const QByteArray& bytes);

// Writers.
Json fromDouble(double value);  // throws JsonEncodingError when not finite
Json fromString(const QString& value);
Json fromUuid(const QUuid& value);        // upper-case 36-character text
Json fromUrl(const QUrl& value);          // absolute string, percent-escaped
Json fromBytes(const QByteArray& value);  // standard base64 with padding
inline Json fromBool(bool value) {
    return Json(value);
}
// An enumeration by its raw value (`rawValue(value)` found beside the type).
template <typename Enum>
Json fromEnum(Enum value) {
    return fromString(rawValue(value));
}

// Fields of an object: a required field must be present and not null; an
// optional one gives nullptr when absent or null.
const Json& required(const Json& object, const char* key);
const Json* optional(const Json& object, const char* key);
void requireObject(const Json& value);

// Readers; each throws JsonDecodingError on a wrong type or an unusable value.
double toDouble(const Json& value);   // any JSON number
bool toBool(const Json& value);       // only true and false
qint64 toInteger(const Json& value);  // a whole JSON number
QString toString(const Json& value);
QUuid toUuid(const Json& value);
QUrl toUrl(const Json& value);
QByteArray toBytes(const Json& value);

// Enumerations stored by raw value: `fromRaw` gives nullopt for unknown text.
template <typename Enum, typename FromRaw>
Enum toEnum(const Json& value, FromRaw fromRaw) {
    const std::optional<Enum> parsed = fromRaw(toString(value));
    if (!parsed) throw JsonDecodingError("unknown raw value");
    return *parsed;
}

// Optional fields in one line each: writes the key only when `value` holds one.
template <typename T, typename Write>
void putOptional(Json& object, const char* key, const std::optional<T>& value, Write write) {
    if (value) object[key] = write(*value);
}
template <typename T, typename Read>
std::optional<T> getOptional(const Json& object, const char* key, Read read) {
    const Json* field = optional(object, key);
    if (!field) return std::nullopt;
    return read(*field);
}

// Arrays and keyed maps. Maps are std::map, so they are written in sorted key
// order and the same value always gives the same bytes.
template <typename Container, typename Write>
Json arrayOf(const Container& items, Write write) {
    Json array = Json::array();
    for (const auto& item : items) array.push_back(write(item));
    return array;
}
template <typename T, typename Read>
QList<T> listOf(const Json& value, Read read) {
    if (!value.is_array()) throw JsonDecodingError("expected an array");
    QList<T> items;
    items.reserve(qsizetype(value.size()));
    for (const Json& item : value) items.push_back(read(item));
    return items;
}
template <typename T, typename Write>
Json objectOf(const std::map<QString, T>& map, Write write) {
    Json object = Json::object();
    for (const auto& [key, item] : map) object[key.toStdString()] = write(item);
    return object;
}
template <typename T, typename Read>
std::map<QString, T> mapOf(const Json& value, Read read) {
    requireObject(value);
    std::map<QString, T> map;
    for (const auto& [key, item] : value.items()) map.insert_or_assign(QString::fromStdString(key), read(item));
    return map;
}

// Lists of records, each with its own toJson and fromJson.
template <typename T>
Json recordsToJson(const QList<T>& records) {
    return arrayOf(records, [](const T& record) { return record.toJson(); });
}
template <typename T>
QList<T> recordsFromJson(const Json& value) {
    return listOf<T>(value, T::fromJson);
}

inline Json fromStrings(const QStringList& items) {
    return arrayOf(items, fromString);
}
inline QStringList toStrings(const Json& value) {
    return listOf<QString>(value, toString);
}

// Dates are seconds since 2001-01-01 00:00:00 UTC.
constexpr double unixTimeOfReferenceDate = 978307200.0;
double nowSinceReferenceDate();

}  // namespace json
