/*
 * Decides on pop-up windows, links, snapshot width and local files from the arguments alone,
 * except that the folder check also asks the file system.
 */
#include "web/WebRules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

PopupVerdict popupVerdict(const PopupRequest& request) {
    // Tested before the address, so a clip neither live nor under review is refused without a
    // message, even for a mail link.
    if (request.targetFrame || !request.hasOwner || !request.ownerLiveOrReviewed) return PopupVerdict::refuse;
    if (!request.url) return PopupVerdict::openBlank;
    const QString text = request.url->toString(QUrl::FullyEncoded);
    // The engine hands a script's window.open() over as "about:blank#blocked".
    if (text.isEmpty() || text == QLatin1String("about:blank") || text == QLatin1String("about:blank#blocked"))
        return PopupVerdict::openBlank;
    const QString scheme = request.url->scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return PopupVerdict::open;
    if (request.url->isLocalFile() && request.openerUrl.isLocalFile()) return PopupVerdict::open;
    return PopupVerdict::refuseAndTell;
}

bool followsLink(const QUrl& target, const QUrl& origin) {
    const QString scheme = target.scheme().toLower();
    static const QStringList own{"http", "https", "about", "data", "blob"};
    if (own.contains(scheme)) return true;
    // A web page's link to a local file is refused, as is a target without a scheme.
    return scheme == QLatin1String("file") && origin.isLocalFile();
}

int mirrorWidth(double pixelWidth) {
    // NaN would pass through the clamp and has no int value; infinity gets 640 too, not 2560.
    if (!std::isfinite(pixelWidth)) return 640;
    return int(std::clamp(pixelWidth, 640.0, 2560.0));
}

bool insideFolder(const QUrl& request, const QString& folder) {
    if (!request.isLocalFile()) return true;
    // Resolve links and "..": a link inside the folder may point out of it.
    const auto real = [](const QString& path) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // A path that does not exist has no canonical form, so it is cleaned as text only.
        return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
    };
    const QString root = real(folder);
    const QString path = real(request.toLocalFile());
    // The added slash keeps siblings out: with root "/a/clip", "/a/clip2/x.png" shares the prefix
    // but fails.
    return path == root || path.startsWith(root + QLatin1Char('/'));
}
