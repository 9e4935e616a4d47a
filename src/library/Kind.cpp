/*
 * Sorts URLs into images and videos by name alone. Two fixed extension lists are tried first, and
 * the MIME database decides for the extensions they do not hold.
 */
#include "library/Kind.h"

#include "library/UrlParts.h"

#include <QMimeDatabase>

#include <algorithm>

namespace {

// The type's own name is tried first, then the types it inherits from, so a format derived from an
// image type counts as an image even under another prefix.
bool hasTopLevel(const QMimeType& type, QLatin1String prefix) {
    if (type.name().startsWith(prefix)) return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(),
                       [prefix](const QString& ancestor) { return ancestor.startsWith(prefix); });
}

}  // namespace

QString rawValue(Kind kind) {
    return kind == Kind::image ? QStringLiteral("图片") : QStringLiteral("视频");
}

bool isImageType(const QMimeType& type) {
    return hasTopLevel(type, QLatin1String("image/"));
}

bool isMovieType(const QMimeType& type) {
    return hasTopLevel(type, QLatin1String("video/"));
}

std::optional<Kind> kind(const QUrl& url) {
    static const QStringList imageExtensions{"jpg", "jpeg", "png", "heic", "heif", "tif", "tiff", "bmp", "webp", "gif"};
    static const QStringList videoExtensions{"mp4", "mov", "m4v", "mpg", "mpeg"};

    const QString extension = pathExtension(url);
    if (extension.isEmpty()) return std::nullopt;
    // The lists are lower case, so "IMG.JPG" matches through "jpg".
    const QString lower = extension.toLower();
    if (imageExtensions.contains(lower)) return Kind::image;
    if (videoExtensions.contains(lower)) return Kind::video;

    // MatchExtension looks at the name and not the contents, so the file need not exist.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(lastPathComponent(url), QMimeDatabase::MatchExtension);
    // An unknown extension yields the default type, which says nothing about the media.
    if (!type.isValid() || type.isDefault()) return std::nullopt;
    if (isImageType(type)) return Kind::image;
    if (isMovieType(type)) return Kind::video;
    return std::nullopt;
}
