/*
 * Decides which URLs become new clips, on which shelf, and which need conversion, while the
 * project itself stays untouched. The loop keeps its own copy of the clip list and home id and
 * updates both as it goes, so each URL is judged against the ones accepted before it.
 */
#include "controller/MaterialAddition.h"

#include "library/Kind.h"
#include "library/UrlParts.h"

#include <QDir>

#include <algorithm>

const QString unsuitableFilesSentence = QStringLiteral("部分文件不适用于当前分区，请检查文件类型。");

namespace {

// Cleans the path as text, so "/a/../b.png" and "/b.png" compare equal in holds(); symbolic links
// are not resolved.
QUrl standardized(const QUrl& url) {
    if (!url.isLocalFile()) return url;
    return QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile()));
}

bool holds(const QList<Clip>& clips, const QUrl& url, Shelf shelf) {
    return std::any_of(clips.begin(), clips.end(),
                       [&](const Clip& clip) { return clip.url == url && clip.shelf() == shelf; });
}

}  // namespace

MaterialAddition addition(const Project& project, const QList<QUrl>& urls, std::optional<Shelf> shelf) {
    MaterialAddition result;
    result.allAccepted = !urls.isEmpty();
    QList<Clip> clips = project.clips;
    std::optional<QUuid> home = project.homeID;
    for (const QUrl& given : urls) {
        const QUrl url = standardized(given);
        const Shelf target = shelf.value_or(kind(url) == Kind::video ? Shelf::video : Shelf::image);
        if (!accepts(target, url)) {
            result.allAccepted = false;
            continue;
        }
        if (holds(clips, url, target)) continue;
        const Clip clip{.url = url, .section = target};
        clips.append(clip);
        result.clips.append(clip);
        // Case is ignored: "Deck.PDF" needs no conversion.
        if (target == Shelf::slides && pathExtension(url).toLower() != QLatin1String("pdf"))
            result.conversions.append(url);
        // Setting the local home as well keeps a second couple clip from claiming it.
        if (target == Shelf::couple && !home) {
            home = clip.id;
            result.home = clip.id;
        }
    }
    return result;
}
