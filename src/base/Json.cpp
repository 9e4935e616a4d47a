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

// The most bytes putEscaped writes for one byte: "\u001f".
constexpr qsizetype longestEscape = 6;

// Writes one byte of a string's UTF-8 form at `cursor` as dump() writes it:
// quote, backslash and the control characters escaped, every other byte as
// it is. Gives the end of what it wrote.
char* putEscaped(char* cursor, unsigned char byte) {
    const auto escape = [&cursor](char letter) {
        *cursor++ = '\\';
        *cursor++ = letter;
        return cursor;
    };
    switch (byte) {
        case '"':
            return escape('"');
        case '\\':
            return escape('\\');
        case '\b':
            return escape('b');
        case '\t':
            return escape('t');
        case '\n':
            return escape('n');
        case '\f':
            return escape('f');
        case '\r':
            return escape('r');
        default:
            break;
    }
    if (byte >= 0x20) {
        *cursor++ = char(byte);
        return cursor;
    }
    static constexpr char hex[] = "0123456789abcdef";
    for (char unit : {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xF]}) *cursor++ = unit;
    return cursor;
}

// A byte array that grows ahead of the text written into it, so that an item
// costs no call into the array; `text` cuts it to what was written.
class TextBuffer {
  public:
    explicit TextBuffer(qsizetype expected) { bytes_.resize(expected); }

    // Where up to `count` more bytes may be written; `wrote` takes the end of those written.
    char* room(qsizetype count) {
        if (used_ + count > bytes_.size()) bytes_.resize(std::max(used_ + count, bytes_.size() * 3 / 2));
        return bytes_.data() + used_;
    }
    void wrote(const char* end) { used_ = end - bytes_.constData(); }
    void put(char byte) {
        char* at = room(1);
        *at = byte;
        wrote(at + 1);
    }
    QByteArray text() && {
        bytes_.resize(used_);
        return std::move(bytes_);
    }

  private:
    QByteArray bytes_;
    qsizetype used_ = 0;
};

// Writes `text` as dump() writes a string, after a comma when `separated`. A
// non-ASCII byte is never escaped, so a UTF-16 unit gives at most longestEscape bytes.
void putString(TextBuffer& out, const QString& text, bool separated) {
    // ASCII text, the usual case, is written without a conversion and its allocation.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar unit) { return unit.unicode() < 0x80; });
    const QByteArray utf8 = ascii ? QByteArray() : text.toUtf8();
    char* cursor = out.room(3 + longestEscape * (ascii ? text.size() : utf8.size()));
    if (separated) *cursor++ = ',';
    *cursor++ = '"';
    if (ascii) {
        for (QChar unit : text) cursor = putEscaped(cursor, static_cast<unsigned char>(unit.unicode()));
    } else {
        for (char byte : utf8) cursor = putEscaped(cursor, static_cast<unsigned char>(byte));
    }
    *cursor++ = '"';
    out.wrote(cursor);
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
    // Room for plain text, and for escapes in the longest item.
    qsizetype size = 2;
    qsizetype longest = 0;
    for (const QString& item : items) {
        size += item.size() + 3;
        longest = std::max(longest, item.size());
    }
    TextBuffer out(size + longestEscape * longest);
    out.put('[');
    for (qsizetype index = 0; index < items.size(); ++index) putString(out, items.at(index), index > 0);
    out.put(']');
    return std::move(out).text();
}

bool withinDepthLimit(const char* begin, const char* end) {
    int depth = 0;
    bool inString = false;
    for (const char* at = begin; at != end; ++at) {
        const char byte = *at;
        if (inString) {
            if (byte == '\\') {
                if (++at == end) break;
            } else if (byte == '"') {
                inString = false;
            }
        } else if (byte == '"') {
            inString = true;
        } else if (byte == '[' || byte == '{') {
            if (++depth > depthLimit) return false;
        } else if (byte == ']' || byte == '}') {
            --depth;  // unbalanced text is the parser's to refuse
        }
    }
    return true;
}

Json parse(const QByteArray& bytes) {
    if (!withinDepthLimit(bytes.constBegin(), bytes.constEnd()))
        throw JsonTooDeepError("nested deeper than the depth limit");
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
