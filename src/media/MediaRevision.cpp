/*
 * Both functions work from stat, which follows links and reads attributes without opening the
 * file, so a FIFO cannot block them.
 */
#include "media/MediaRevision.h"

#include <QFile>

#include <sys/stat.h>

#include <bit>
#include <cstdint>

std::optional<QString> mediaRevision(const QUrl& file) {
    if (!file.isLocalFile()) return std::nullopt;
    const QString path = file.toLocalFile();
    struct stat info {};
    // Behind a link the key joins the link's own path with the target's number, size and time.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    // The modification time as seconds since 1970 in a double, keyed by its bit pattern.
    const double modified = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
    return QStringLiteral("%1|%2|%3|%4")
        .arg(path)
        .arg(quint64(info.st_ino))
        .arg(qint64(info.st_size))
        .arg(std::bit_cast<std::uint64_t>(modified));
}

bool isSpecialFile(const QString& path) {
    struct stat info {};
    // A missing path counts as not special.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
    return S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode);
}
