#include "slides/WorkFolder.h"

#include "base/ShowError.h"

#include <QDir>
#include <QUuid>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

ShowError unusable(const QString& path) {
    return ShowError(QStringLiteral("无法使用临时文件夹「%1」。").arg(path));
}

// The user's private temporary folder, made on first use. One that exists
// must be a real folder (not a link), ours and closed to everyone else.
QString privateTemp() {
    const QString path = QDir::temp().filePath(QStringLiteral("talvik-orvane-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) throw unusable(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        throw unusable(path);
    return path;
}

}  // namespace

WorkFolder::WorkFolder() {
    path_ = QDir(privateTemp()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    if (!QDir().mkpath(path_)) throw unusable(path_);
}

WorkFolder::~WorkFolder() {
    QDir(path_).removeRecursively();
}

QString WorkFolder::filePath(const QString& name) const {
    return QDir(path_).filePath(name);
}
