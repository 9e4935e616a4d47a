/*
 * Cuts a URL's decoded path down to its last component, then splits that at one shared dot, so
 * base name and extension always agree.
 */
#include "library/UrlParts.h"

namespace {

// Index of the dot that starts the extension, or -1.
qsizetype extensionDot(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives 5, hence "a.tar" and "gz"; ".cover" has its dot at 0 and counts as having
    // none.
    return dot > 0 ? dot : -1;
}

}  // namespace

QString lastPathComponent(const QUrl& url) {
    QString path = url.path(QUrl::FullyDecoded);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    // The root keeps its slash; the line below would turn it into an empty name.
    if (path == QLatin1String("/")) return path;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString pathExtension(const QUrl& url) {
    const QString name = lastPathComponent(url);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString baseName(const QUrl& url) {
    const QString name = lastPathComponent(url);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}
