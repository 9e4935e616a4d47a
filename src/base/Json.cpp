#include "base/Json.h"

#include <QDateTime>

#include <cmath>

namespace json {

QByteArray dump(const Json& value) {
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::strict);
    return QByteArray(text.data(), qsizetype(text.size()));
}

Json parse(const QByteArray& bytes) {
    try {
        return Json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const Json::exception& error) {
        throw JsonDecodingError(error.what());
    }
}

Json fromDouble(double value) {
    if (!std::isfinite(value)) throw JsonEncodingError("a number that is not finite cannot be stored");
    return value;
}

Json fromString(const QString& value) {
    return value.toStdString();
}

Json fromUuid(const QUuid& value) {
    return value.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

Json fromUrl(const QUrl& value) {
    return value.toString(QUrl::FullyEncoded).toStdString();
}

Json fromBytes(const QByteArray& value) {
    return value.toBase64().toStdString();
}

void requireObject(const Json& value) {
    if (!value.is_object()) throw JsonDecodingError("expected an object");
}

const Json& required(const Json& object, const char* key) {
    requireObject(object);
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) throw JsonDecodingError(std::string("missing field ") + key);
    return *it;
}

const Json* optional(const Json& object, const char* key) {
    requireObject(object);
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

double toDouble(const Json& value) {
    if (!value.is_number()) throw JsonDecodingError("expected a number");
    return value.get<double>();
}

bool toBool(const Json& value) {
    if (!value.is_boolean()) throw JsonDecodingError("expected a boolean");
    return value.get<bool>();
}

qint64 toInteger(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15) return qint64(number);
    }
    throw JsonDecodingError("expected a whole number");
}

QString toString(const Json& value) {
    if (!value.is_string()) throw JsonDecodingError("expected a string");
    return QString::fromStdString(value.get_ref<const std::string&>());
}

QUuid toUuid(const Json& value) {
    const QString text = toString(value);
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() || text.size() != 36) throw JsonDecodingError("expected a UUID");
    return id;
}

QUrl toUrl(const Json& value) {
    const QUrl url(toString(value), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) throw JsonDecodingError("expected a URL");
    return url;
}

QByteArray toBytes(const Json& value) {
    const auto decoded =
        QByteArray::fromBase64Encoding(toString(value).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) throw JsonDecodingError("expected base64 data");
    return *decoded;
}

double nowSinceReferenceDate() {
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - unixTimeOfReferenceDate;
}

}  // namespace json
