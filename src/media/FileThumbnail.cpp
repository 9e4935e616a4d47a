/*
 * Chooses the image or the movie path by the file's kind on the calling thread, then decodes on
 * Qt's global pool and returns a failure as an empty optional.
 */
#include "media/FileThumbnail.h"

#include "library/Kind.h"
#include "media/MovieFile.h"
#include "media/MovieOrientation.h"
#include "media/SmoothScale.h"

#include <QImageReader>
#include <QtConcurrent>

namespace {

constexpr int imageSideLimit = 520;
constexpr QSize frameLimit(520, 320);

std::optional<QImage> imageThumbnail(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is read before any turn, but the box is square, so a picture turned on its side
    // still fits: 4000 by 3000 becomes 520 by 390.
    QImage image = size.isValid() && !size.isEmpty()
                       ? readScaled(reader, fitWithin(size, QSize(imageSideLimit, imageSideLimit)))
                       : reader.read();
    if (image.isNull()) return std::nullopt;
    return image;
}

std::optional<QImage> movieThumbnail(const QString& path) {
    const std::unique_ptr<MovieFile> movie = MovieFile::open(path);
    if (!movie) return std::nullopt;
    return movie->frameAt(0, frameLimit);
}

}  // namespace

QFuture<std::optional<QImage>> thumbnail(const QUrl& file) {
    const bool image = kind(file) == Kind::image;
    const QString path = file.toLocalFile();
    return QtConcurrent::run([image, path] { return image ? imageThumbnail(path) : movieThumbnail(path); });
}
