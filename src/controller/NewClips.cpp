/*
 * Builds clips for the web and quick-cut shelves from fixed values, a local folder or typed text.
 * Nothing is added to a project here, and unusable input gives no clip instead of an error.
 */
#include "controller/NewClips.h"

#include "library/UrlParts.h"

#include <QDir>
#include <QFileInfo>

Clip cutPlaceholder() {
    return Clip{.url = QUrl::fromLocalFile(QStringLiteral("/待交付快剪.mp4")),
                .section = Shelf::cut,
                .label = QStringLiteral("婚礼快剪 · 待交片"),
                .placeholder = true};
}

std::optional<Clip> siteFolderClip(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : {QStringLiteral("index.html"), QStringLiteral("index.htm")}) {
        const QFileInfo page(dir.filePath(name));
        // An unreadable "index.html" does not end the search; "index.htm" is still tried.
        if (!page.isFile() || !page.isReadable()) continue;
        const QUrl url = QUrl::fromLocalFile(page.absoluteFilePath());
        return Clip{.url = url,
                    .section = Shelf::web,
                    .label = lastPathComponent(QUrl::fromLocalFile(dir.absolutePath())),
                    .includesWebFolder = true};
    }
    return std::nullopt;
}

std::optional<Clip> siteClip(const QString& name, const QString& address) {
    QString text = address.trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("https://"));
    // Strict mode rejects a malformed address instead of repairing it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isLocalFile() || !accepts(Shelf::web, url)) return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty()) return std::nullopt;
    return Clip{.url = url, .section = Shelf::web, .label = name.trimmed()};
}
