#pragma once

#include "controller/MovieMaker.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <QUrl>

// Material for the preparation sheets' tests, made at run time.
namespace editor_files {

// A photo of `size` in one colour.
inline QUrl photo(const QDir& dir, const QString& name, QSize size, QColor colour = Qt::gray) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(dir.filePath(name));
    return QUrl::fromLocalFile(dir.filePath(name));
}

// A tiny h264 film of exactly `seconds` (20 frames a second, so 0.05 s steps),
// with a tone when `sound` is set.
inline QUrl film(const QDir& dir, const QString& name, double seconds, bool sound = false) {
    if (!makeMovie(dir.filePath(name), QStringLiteral("testsrc2"), seconds, sound, QStringLiteral("64x36"), 20))
        return {};
    return QUrl::fromLocalFile(dir.filePath(name));
}

// A text file under a name that promises something else.
inline QUrl text(const QDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("not a movie\n");
    return QUrl::fromLocalFile(dir.filePath(name));
}

}  // namespace editor_files
