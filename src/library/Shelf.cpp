/*
 * Gives each shelf its stored name, its display texts and the rules for what may go on it. Whether
 * a URL is accepted depends on its text, while the file types for the panel come from the MIME
 * database; for slides both start from the same extension list. The switches have no default and
 * end in Q_UNREACHABLE, so a new shelf needs a case in each of them as well as an entry in
 * allShelves.
 */
#include "library/Shelf.h"

#include "library/Kind.h"
#include "library/UrlParts.h"

#include <QMimeDatabase>

#include <algorithm>

namespace {

// Lower case and without the dot, because accepts() lowers an extension before looking it up here.
// types() also returns its slide types in this order.
const QStringList slideExtensions{"ppt", "pptx", "pdf", "key"};

// Every MIME type the database knows that satisfies `belongs`, sorted by name.
template <typename Predicate>
QStringList knownTypes(Predicate belongs) {
    QStringList names;
    for (const QMimeType& type : QMimeDatabase().allMimeTypes())
        if (belongs(type)) names.append(type.name());
    // Sorting gives the panel a fixed order, whatever order the database lists its types in.
    names.sort();
    return names;
}

}  // namespace

// These strings are what gets stored: after changing one, shelfFromRawValue() no longer finds the
// shelf for data saved under the old string.
QString rawValue(Shelf shelf) {
    switch (shelf) {
        case Shelf::cut:
            return QStringLiteral("cut");
        case Shelf::album:
            return QStringLiteral("album");
        case Shelf::agency:
            return QStringLiteral("agency");
        case Shelf::couple:
            return QStringLiteral("couple");
        case Shelf::image:
            return QStringLiteral("image");
        case Shelf::video:
            return QStringLiteral("video");
        case Shelf::slides:
            return QStringLiteral("slides");
        case Shelf::web:
            return QStringLiteral("web");
    }
    // Every enumerator has returned by now. Getting here is undefined behaviour, so never cast an
    // unchecked number to Shelf; shelfFromRawValue() is the way in from stored text.
    Q_UNREACHABLE();
}

QString title(Shelf shelf) {
    switch (shelf) {
        case Shelf::cut:
            return QStringLiteral("婚礼快剪");
        case Shelf::album:
            return QStringLiteral("婚纱照");
        case Shelf::agency:
            return QStringLiteral("婚庆 Logo");
        case Shelf::couple:
            return QStringLiteral("新人 Logo");
        case Shelf::image:
            return QStringLiteral("其他图片");
        case Shelf::video:
            return QStringLiteral("其他视频");
        case Shelf::slides:
            return QStringLiteral("婚礼 PPT");
        case Shelf::web:
            return QStringLiteral("网页");
    }
    Q_UNREACHABLE();
}

QString icon(Shelf shelf) {
    switch (shelf) {
        case Shelf::cut:
            return QStringLiteral("scissors");
        case Shelf::album:
            return QStringLiteral("photo.stack");
        case Shelf::agency:
            return QStringLiteral("seal");
        case Shelf::couple:
            return QStringLiteral("heart.square");
        case Shelf::image:
            return QStringLiteral("photo");
        case Shelf::video:
            return QStringLiteral("film");
        case Shelf::slides:
            return QStringLiteral("rectangle.on.rectangle");
        case Shelf::web:
            return QStringLiteral("globe");
    }
    Q_UNREACHABLE();
}

// Compares with rawValue() instead of keeping a second table, so the two cannot disagree. The
// match is exact: "album" gives Shelf::album, while "Album" and an empty string give none.
std::optional<Shelf> shelfFromRawValue(const QString& raw) {
    for (const Shelf shelf : allShelves)
        if (rawValue(shelf) == raw) return shelf;
    return std::nullopt;
}

bool accepts(Shelf shelf, const QUrl& url) {
    switch (shelf) {
        case Shelf::cut:
        case Shelf::video:
            return kind(url) == Kind::video;
        case Shelf::album:
        case Shelf::agency:
        case Shelf::couple:
        case Shelf::image:
            return kind(url) == Kind::image;
        case Shelf::slides:
            // "Deck.PPTX" yields "PPTX", which matches once lowered. A file named just ".pdf" has
            // no extension by pathExtension()'s rule and is refused.
            return slideExtensions.contains(pathExtension(url).toLower());
        case Shelf::web: {
            // A local page is decided by its extension alone and returns here, since the host test
            // below would refuse a file URL without a host.
            if (url.isLocalFile()) {
                const QString extension = pathExtension(url).toLower();
                return extension == QLatin1String("html") || extension == QLatin1String("htm");
            }
            const QString scheme = url.scheme().toLower();
            // The host is required because a scheme alone is not an address: "http:page.html"
            // parses with an empty host and is refused.
            return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
        }
    }
    Q_UNREACHABLE();
}

// Asks every shelf, so a folder called "holiday.pdf" counts as well. The web shelf also takes http
// addresses, so the answer only means something for file URLs.
bool isPackageName(const QUrl& url) {
    return std::any_of(allShelves.begin(), allShelves.end(), [&url](Shelf shelf) { return accepts(shelf, url); });
}

QString typeName(Shelf shelf) {
    switch (shelf) {
        case Shelf::cut:
        case Shelf::video:
            return QStringLiteral("视频");
        case Shelf::album:
        case Shelf::agency:
        case Shelf::couple:
        case Shelf::image:
            return QStringLiteral("图片");
        case Shelf::slides:
            return QStringLiteral("演示文稿");
        case Shelf::web:
            return QStringLiteral("网页");
    }
    Q_UNREACHABLE();
}

QStringList types(Shelf shelf) {
    switch (shelf) {
        case Shelf::cut:
        case Shelf::video: {
            // Built on the first call and kept, because knownTypes() walks the whole database;
            // later calls copy the finished list.
            static const QStringList movies = knownTypes(isMovieType);
            return movies;
        }
        case Shelf::album:
        case Shelf::agency:
        case Shelf::couple:
        case Shelf::image: {
            static const QStringList images = knownTypes(isImageType);
            return images;
        }
        case Shelf::slides: {
            QStringList names;
            const QMimeDatabase database;
            for (const QString& extension : slideExtensions) {
                const QMimeType type =
                    database.mimeTypeForFile(QStringLiteral("deck.") + extension, QMimeDatabase::MatchExtension);
                // An extension the database does not know comes back as the default type, which
                // says nothing about slides. It is skipped, so the list can be shorter than
                // slideExtensions.
                if (type.isValid() && !type.isDefault()) names.append(type.name());
            }
            return names;
        }
        case Shelf::web:
            return {QStringLiteral("text/html")};
    }
    Q_UNREACHABLE();
}
