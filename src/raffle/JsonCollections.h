#pragma once

// Arrays and keyed maps of the raffle's JSON. Maps are std::map, so they are
// written in sorted key order and the same value always gives the same bytes.

#include "library/Json.h"

#include <QList>
#include <QStringList>

#include <map>

namespace jsoncollections {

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

inline Json fromStrings(const QStringList& items) {
    return arrayOf(items, json::fromString);
}
inline QStringList toStrings(const Json& value) {
    return listOf<QString>(value, json::toString);
}

template <typename T, typename Write>
Json objectOf(const std::map<QString, T>& map, Write write) {
    Json object = Json::object();
    for (const auto& [key, item] : map) object[key.toStdString()] = write(item);
    return object;
}

template <typename T, typename Read>
std::map<QString, T> mapOf(const Json& value, Read read) {
    json::requireObject(value);
    std::map<QString, T> map;
    for (const auto& [key, item] : value.items()) map.insert_or_assign(QString::fromStdString(key), read(item));
    return map;
}

}  // namespace jsoncollections
