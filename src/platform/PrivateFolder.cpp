/*
 * Creates a folder path one level at a time, then judges the final folder by what is on disk,
 * whether or not this call made it.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

PrivateFolder makePrivateFolder(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    QString built = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        built = built.isEmpty() || built.endsWith(QLatin1Char('/')) ? built + part : built + QLatin1Char('/') + part;
        // EEXIST also lets a plain file pass; the next mkdir or the directory check below then
        // fails with ENOTDIR.
        if (::mkdir(QFile::encodeName(built).constData(), 0700) != 0 && errno != EEXIST)
            return {PrivateFolder::State::failed, errno};
    }
    struct stat info {};
    // lstat does not follow a link at the end of the path, so a link fails the directory check.
    if (::lstat(QFile::encodeName(clean).constData(), &info) != 0) return {PrivateFolder::State::failed, errno};
    if (!S_ISDIR(info.st_mode)) return {PrivateFolder::State::failed, ENOTDIR};
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) return {PrivateFolder::State::notPrivate, 0};
    return {};
}

QString privateTemporaryPath() {
    return QDir::tempPath() + QStringLiteral("/talvik-orvane-%1").arg(::geteuid());
}
