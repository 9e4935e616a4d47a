/*
 * Validates a peer's first frame and turns it into a typed hello, or nothing if a field its role
 * needs is absent or malformed. The ids shared by both roles are checked first, then those of the
 * role.
 */
#include "RelayHello.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Uppercase hex is refused, so one id has a single spelling and can be compared as plain text.
bool isId(const QJsonValue& value) {
    if (!value.isString()) return false;
    const QString text = value.toString();
    if (text.size() != 32) return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

}  // namespace

std::optional<RelayHello> RelayHello::parse(const QString& frame) {
    const QJsonDocument document = QJsonDocument::fromJson(frame.toUtf8());
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    RelayHello hello;
    const QString role = object.value(QLatin1String("role")).toString();
    // A missing key yields an undefined value, which isId() refuses because it is not a string.
    if (!isId(object.value(QLatin1String("room"))) || !isId(object.value(QLatin1String("join")))) return std::nullopt;
    hello.room = object.value(QLatin1String("room")).toString();
    hello.join = object.value(QLatin1String("join")).toString();
    if (role == QLatin1String("host")) {
        const QJsonValue create = object.value(QLatin1String("create"));
        // The flag must be a JSON boolean: the string "true" or a missing key fails the hello.
        if (!isId(object.value(QLatin1String("secret"))) || !create.isBool()) return std::nullopt;
        hello.role = Role::Host;
        hello.secret = object.value(QLatin1String("secret")).toString();
        hello.create = create.toBool();
        return hello;
    }
    if (role == QLatin1String("phone")) {
        if (!isId(object.value(QLatin1String("tab")))) return std::nullopt;
        hello.role = Role::Phone;
        hello.tab = object.value(QLatin1String("tab")).toString();
        return hello;
    }
    // An unknown, missing or non-string role ends here.
    return std::nullopt;
}
