/*
 * Turns typed text into a checked base address and derives two URLs from it. Parsing rebuilds the
 * address from scheme, host and port alone, so the derived URLs only have to set a path and, for
 * the socket, swap the scheme.
 */
#include "remote/RelayAddress.h"

#include <QHostAddress>

namespace {

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

}  // namespace

std::optional<RelayAddress> RelayAddress::parse(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopback(url.host())))
        return std::nullopt;
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) return std::nullopt;
    if (!url.path().isEmpty() && url.path() != QLatin1String("/")) return std::nullopt;
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    // port() is -1 when the text names none, and setting -1 leaves the port out again.
    base.setPort(url.port());
    return RelayAddress(base);
}

QUrl RelayAddress::page() const {
    QUrl url = base_;
    url.setPath(QStringLiteral("/orvane-remote/"));
    return url;
}

QUrl RelayAddress::endpoint() const {
    QUrl url = base_;
    url.setScheme(base_.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setPath(QStringLiteral("/pellora-remote/ws"));
    return url;
}
