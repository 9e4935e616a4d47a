/*
 * Copies a bundled clip to a temporary file and prerolls it, without sound, on the player's spare
 * pipeline.
 */
#include "controller/PlayerWarmUp.h"

#include "controller/MediaPlayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <memory>

QUrl warmUpClip() {
    // The static pointer keeps the file until the process exits, when its destructor removes it. A
    // failed attempt is kept too, so later calls return an empty URL without retrying.
    static const std::unique_ptr<QTemporaryFile> written = [] {
        auto file =
            std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/talvik-orvane-warm-up-XXXXXX.mp4"));
        QFile clip(QStringLiteral(":/warm-up/warm-up.mp4"));
        if (!file->open() || !clip.open(QIODevice::ReadOnly) || file->write(clip.readAll()) != clip.size() ||
            !file->flush())
            return std::unique_ptr<QTemporaryFile>();
        return file;
    }();
    return written ? QUrl::fromLocalFile(written->fileName()) : QUrl();
}

void warmUp(MediaPlayer& player) {
    const QUrl clip = warmUpClip();
    if (!clip.isEmpty()) player.preroll(MediaSource{clip, false});
}
