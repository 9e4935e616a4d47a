#include "library/OrientedPhoto.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

// Qt refuses decodes above 128 MiB by default; an 8192 px photo needs 256 MiB
// as 32-bit pixels, and a larger one may be decoded whole before it is scaled.
constexpr int allocationLimitMiB = 1024;

void raiseAllocationLimit() {
    static const bool raised = [] {
        const int limit = QImageReader::allocationLimit();
        if (limit != 0 && limit < allocationLimitMiB) QImageReader::setAllocationLimit(allocationLimitMiB);
        return true;
    }();
    Q_UNUSED(raised);
}

// Whatever the file holds, recognised by its contents rather than its name.
QImage decodedByContents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QBuffer buffer;
    buffer.setData(file.readAll());
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace

QImage orientedPhoto(const QUrl& url) {
    raiseAllocationLimit();
    const QString path = url.toLocalFile();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (qMax(size.width(), size.height()) > orientedPhotoMaxSide)
            reader.setScaledSize(size.scaled(orientedPhotoMaxSide, orientedPhotoMaxSide, Qt::KeepAspectRatio));
        QImage image = reader.read();
        if (!image.isNull()) return image;
    }
    return decodedByContents(path);
}
