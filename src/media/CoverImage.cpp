/*
 * Takes a clip's picture from the first source that applies and hands it back as a future. Stored
 * covers and clips without a picture are answered at once on the caller's thread. Slide decks go
 * to a worker thread, where slideCover() chooses a PDF and firstPdfPage() renders it; the
 * remaining files are left to thumbnail().
 */
#include "media/CoverImage.h"

#include "media/FileThumbnail.h"
#include "media/MovieOrientation.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QtConcurrent>

namespace {

constexpr QSize slideCoverSize(480, 300);

std::optional<QImage> noImage() {
    return std::nullopt;
}

// The interactive deck keeps its art beside the converted PDF, in a folder named
// like it with "interactive-v2" for "pdf".
QString interactiveArt(const QUrl& cache) {
    // Only the last suffix is dropped: "/c/a.b.pdf" leads to "/c/a.b.interactive-v2/art.pdf".
    const QFileInfo pdf(cache.toLocalFile());
    return QDir(pdf.path()).filePath(pdf.completeBaseName() + QStringLiteral(".interactive-v2/art.pdf"));
}

std::optional<QImage> slideCover(const QUrl& deck, const SlideCacheLookup& slideCache) {
    const std::optional<QUrl> cache = slideCache ? slideCache(deck) : std::nullopt;
    // This also stops a PDF deck, although its own file is what would be rendered: no cache
    // location means that the deck cannot be read.
    if (!cache) return std::nullopt;
    QString source;
    if (QFileInfo(deck.path()).suffix().toLower() == QStringLiteral("pdf"))
        source = deck.toLocalFile();
    else if (const QString art = interactiveArt(*cache); QFileInfo::exists(art))
        source = art;
    else
        source = cache->toLocalFile();
    return firstPdfPage(source, slideCoverSize);
}

}  // namespace

std::optional<QImage> firstPdfPage(const QString& path, QSize bounds) {
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1) return std::nullopt;
    const QSizeF page = document.pagePointSize(0);
    if (page.isEmpty()) return std::nullopt;
    // A page of 960 by 540 points within 480 by 300 becomes 480 by 270. An extremely narrow page
    // could round to zero pixels on one side, so each side is kept at 1 or more.
    const QSize size = page.scaled(QSizeF(bounds), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    const QImage rendered = document.render(0, size);
    if (rendered.isNull()) return std::nullopt;
    QImage page0(size, QImage::Format_RGB32);
    page0.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so it no longer holds the image
    // when that is returned.
    QPainter(&page0).drawImage(0, 0, rendered);
    return page0;
}

QFuture<std::optional<QImage>> coverImage(const Clip& clip, const SlideCacheLookup& slideCache) {
    if (clip.cover) {
        QImage stored = QImage::fromData(*clip.cover);
        return QtFuture::makeReadyFuture(stored.isNull() ? noImage() : std::optional<QImage>(std::move(stored)));
    }
    if (clip.placeholder.value_or(false)) return QtFuture::makeReadyFuture(noImage());
    const Shelf shelf = clip.shelf();
    if (shelf == Shelf::web) return QtFuture::makeReadyFuture(noImage());
    // The deck's URL and the lookup are captured by value because the work may outlast this call.
    // The lookup therefore runs on a pool thread and must be callable from there.
    if (shelf == Shelf::slides)
        return QtConcurrent::run([deck = clip.url, slideCache] { return slideCover(deck, slideCache); });
    return thumbnail(clip.url);
}
