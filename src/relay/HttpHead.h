#pragma once

#include <QByteArray>
#include <QHash>
#include <optional>

// The request line and headers of one HTTP request, as far as the relay reads them.
struct HttpHead {
    QByteArray method;
    QByteArray path;  // the target without its query
    QByteArray version;
    QHash<QByteArray, QByteArray> headers;  // names in lower case; a repeated header keeps its first value

    QByteArray header(const QByteArray& lowerName) const { return headers.value(lowerName); }
    bool asksForWebSocket() const;

    // Where the head ends in `data` (just past the empty line), or -1 while it is incomplete.
    static qsizetype end(const QByteArray& data);
    static std::optional<HttpHead> parse(const QByteArray& head);
};
