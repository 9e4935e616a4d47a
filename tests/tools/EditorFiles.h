#pragma once

#include "media/MediaFiles.h"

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
    QStringList arguments{"-f", "lavfi", "-i", QStringLiteral("testsrc2=s=64x36:r=20:d=%1").arg(seconds)};
    if (sound)
        arguments << "-f"
                  << "lavfi"
                  << "-i" << QStringLiteral("sine=duration=%1").arg(seconds);
    arguments << "-c:v"
              << "libx264"
              << "-pix_fmt"
              << "yuv420p"
              << "-preset"
              << "ultrafast";
    if (sound)
        arguments << "-c:a"
                  << "aac"
                  << "-shortest";
    if (!media_files::ffmpeg(arguments << dir.filePath(name))) return {};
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
