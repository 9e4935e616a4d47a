#include "media/PhotoStore.h"

#include "media/ImageCompleteness.h"
#include "media/MediaRevision.h"
#include "media/PictureGeometry.h"

#include <QFile>
#include <QImageReader>
#include <QtConcurrent>

#include <algorithm>

namespace {

// Qt refuses by default to decode more than 128 MiB, which a full-size still
// or an 8192-pixel album photo can exceed.
constexpr int decodeAllocationLimitMiB = 1024;

struct Decoded {
    PhotoPtr photo;
    qint64 cost = 0;
};

// The pixel size `source` (upright) is drawn at in `shown`; the source's own
// when that is not smaller, or when the placement enlarges it so far that
// only its visible part is scaled, at paint time.
QSize shownSize(QSize source, const PhotoView& shown) {
    const QSizeF view = shown.view;
    const QRectF target = placed(framed(source, view, crops(shown.fit, source)), view, shown.layout);
    if (target.width() * target.height() > 2 * view.width() * view.height()) return source;
    const QSize pixels = target.size().toSize();
    if (pixels.isEmpty() || pixels.width() >= source.width() || pixels.height() >= source.height()) return source;
    return pixels;
}

std::optional<Decoded> decodePixels(const QString& path, bool album, const std::optional<PhotoView>& shown) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead()) return std::nullopt;
    // A still with several images (an animated picture) is shown as its bytes.
    if (!album && reader.imageCount() != 1) return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    int limit = std::max(size.width(), size.height());
    if (album) limit = std::min(limit, PhotoStore::albumSizeLimit);
    QSize decoded = size;
    if (limit < std::max(size.width(), size.height())) decoded = size.scaled(limit, limit, Qt::KeepAspectRatio);
    if (shown) {
        // The reader scales before it turns the picture upright.
        const bool turns = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize upright = turns ? decoded.transposed() : decoded;
        const QSize drawn = shownSize(upright, *shown);
        decoded = turns ? drawn.transposed() : drawn;
    }
    if (decoded != size) reader.setScaledSize(decoded);
    QImage pixels = reader.read();
    if (pixels.isNull()) return std::nullopt;
    const qint64 cost = qint64(pixels.bytesPerLine()) * pixels.height();
    return Decoded{PreparedPhoto::withPixels(std::move(pixels)), cost};
}

// The file's bytes, unless it is larger than the whole cache could hold: such
// a file is no photo the guest screen can use, and reading it would only
// exhaust memory.
std::optional<Decoded> readOriginal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (file.size() > PhotoStore::costLimit) return std::nullopt;
    QByteArray bytes = file.read(PhotoStore::costLimit + 1);
    if (bytes.size() > PhotoStore::costLimit || file.error() != QFile::NoError) return std::nullopt;
    const qint64 cost = bytes.size();
    return Decoded{PreparedPhoto::withOriginal(std::move(bytes)), cost};
}

}  // namespace

PhotoStore::PhotoStore() {
    executor_.setMaxThreadCount(1);
    executor_.setExpiryTimeout(-1);
    QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), decodeAllocationLimitMiB));
}

PhotoStore::~PhotoStore() {
    executor_.clear();
    executor_.waitForDone();
}

QFuture<PhotoPtr> PhotoStore::image(const QUrl& file, bool album, std::optional<PhotoView> shown) {
    return QtConcurrent::run(&executor_, [this, file, album, shown](QPromise<PhotoPtr>& promise) {
        if (promise.isCanceled()) return;
        promise.addResult(load(file, album, shown));
    });
}

PhotoPtr PhotoStore::load(const QUrl& file, bool album, const std::optional<PhotoView>& shown) {
    const std::optional<QString> revision = mediaRevision(file);
    if (!revision) return nullptr;
    QString key = *revision + (album ? QStringLiteral("|album") : QStringLiteral("|still"));
    if (shown)
        key += QStringLiteral("|%1x%2|%3|%4,%5,%6,%7")
                   .arg(shown->view.width())
                   .arg(shown->view.height())
                   .arg(int(shown->fit))
                   .arg(shown->layout.x)
                   .arg(shown->layout.y)
                   .arg(shown->layout.width)
                   .arg(shown->layout.height);
    if (PhotoPtr cached = images_.find(key)) return cached;

    const QString path = file.toLocalFile();
    if (isSpecialFile(path)) return nullptr;
    // Neither decoded nor kept as bytes: a cut-off file shows grey where its data ends.
    if (!photoDataComplete(path)) return nullptr;
    std::optional<Decoded> decoded = decodePixels(path, album, shown);
    if (!decoded) decoded = readOriginal(path);
    if (!decoded) return nullptr;
    // A photo larger than the whole cache is handed out but not kept.
    if (decoded->cost <= costLimit) images_.insert(key, decoded->photo, decoded->cost);
    return decoded->photo;
}
