#include "base/Json.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace json {

namespace {

std::string dumped(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

void appendDumped(QByteArray& out, const Json& value) {
    const std::string text = dumped(value);
    out.append(text.data(), qsizetype(text.size()));
}

// Objects and arrays are written here as dump() writes them; every other
// value, and every key, by dump() itself.
void write(QByteArray& out, const Json& value, const Splices& splices) {
    if (const auto splice = splices.find(&value); splice != splices.end()) {
        out += splice->second;
        return;
    }
    if (value.is_object()) {
        out += '{';
        for (auto item = value.cbegin(); item != value.cend(); ++item) {
            if (item != value.cbegin()) out += ',';
            appendDumped(out, Json(item.key()));
            out += ':';
            write(out, item.value(), splices);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (auto item = value.cbegin(); item != value.cend(); ++item) {
            if (item != value.cbegin()) out += ',';
            write(out, *item, splices);
        }
        out += ']';
    } else {
        appendDumped(out, value);
    }
}

// One byte of a string's UTF-8 form as dump() writes it: quote, backslash
// and the control characters escaped, every other byte as it is.
void appendEscaped(QByteArray& out, char byte) {
    switch (byte) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default:
            break;
    }
    const auto code = static_cast<unsigned char>(byte);
    if (code >= 0x20) {
        out += byte;
        return;
    }
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\u00";
    out += hex[code >> 4];
    out += hex[code & 0xF];
}

void appendString(QByteArray& out, const QString& text) {
    out += '"';
    // ASCII text, the usual case, is written without a conversion and its allocation.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar unit) { return unit.unicode() < 0x80; });
    if (ascii) {
        for (QChar unit : text) appendEscaped(out, char(unit.unicode()));
    } else {
        for (char byte : text.toUtf8()) appendEscaped(out, byte);
    }
    out += '"';
}

}  // namespace

QByteArray dump(const Json& value) {
    const std::string text = dumped(value);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray dump(const Json& value, const Splices& splices) {
    if (splices.empty()) return dump(value);
    QByteArray out;
    qsizetype spliced = 0;
    for (const auto& [node, text] : splices) spliced += text.size();
    out.reserve(spliced + 4096);
    write(out, value, splices);
    return out;
}

QByteArray dumpStrings(const QStringList& items) {
    QByteArray out;
    qsizetype size = 2;
    for (const QString& item : items) size += item.size() + 3;
    out.reserve(size);
    out += '[';
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (index > 0) out += ',';
        appendString(out, items.at(index));
    }
    out += ']';
    return out;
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
