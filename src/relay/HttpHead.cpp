/*
 * Finds the end of a request head, then parses its bytes into a method, path and headers. Callers
 * locate the end first, since parse() does not check that the head is complete.
 */
#include "HttpHead.h"

#include <QList>

bool HttpHead::asksForWebSocket() const {
    const auto hasToken = [](const QByteArray& value, const QByteArray& token) {
        // Both headers may hold lists, so "keep-alive, Upgrade" matches the token "upgrade".
        for (const QByteArray& part : value.split(','))
            if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    return method == "GET" && hasToken(header("upgrade"), "websocket") && hasToken(header("connection"), "upgrade");
}

qsizetype HttpHead::end(const QByteArray& data) {
    const qsizetype at = data.indexOf("\r\n\r\n");
    return at < 0 ? -1 : at + 4;
}

std::optional<HttpHead> HttpHead::parse(const QByteArray& head) {
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r')) line.chop(1);
    if (lines.isEmpty()) return std::nullopt;
    const QList<QByteArray> request = lines.first().split(' ');
    // Splitting on single spaces means a doubled space gives four parts and is refused.
    if (request.size() != 3 || request[0].isEmpty() || !request[1].startsWith('/') || !request[2].startsWith("HTTP/1."))
        return std::nullopt;
    HttpHead parsed;
    parsed.method = request[0];
    const qsizetype query = request[1].indexOf('?');
    parsed.path = query < 0 ? request[1] : request[1].left(query);
    parsed.version = request[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        // The blank line that ends the head leaves empty entries here.
        if (line.isEmpty()) continue;
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or with nothing before it, voids the whole head.
        if (colon <= 0) return std::nullopt;
        const QByteArray name = line.left(colon).trimmed().toLower();
        if (!parsed.headers.contains(name)) parsed.headers.insert(name, line.mid(colon + 1).trimmed());
    }
    return parsed;
}
