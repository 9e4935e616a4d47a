/*
 * Creates private folders and replaces files in them so that a crash leaves either the old content
 * or the new. Failures are thrown as ShowError with a sentence for the operator, so a normal
 * return means that every step succeeded.
 */
#include "controller/PrivateFiles.h"

#include "base/ShowError.h"
#include "base/SystemErrorText.h"
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace {

// The journal's own words where the general cause would mislead.
QString cause(int error) {
    if (error == ENOTDIR || error == EEXIST) return QStringLiteral("存档文件夹的位置被同名文件占用");
    return systemErrorText(error);
}

[[noreturn]] void fail(int error) {
    throw ShowError(QStringLiteral("开奖存档写入失败：%1。").arg(cause(error)));
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Writes all of `bytes`, retrying short writes and interruptions.
bool writeAll(int fd, const QByteArray& bytes) {
    // If 60 of 100 bytes are taken, the next call starts at offset 60 with 40 left.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += written;
    }
    return true;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail(errno);
    const int synced = ::fsync(fd);
    // Saved first, because close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (synced != 0) fail(error);
}

}  // namespace

void ensurePrivateFolder(const QString& path) {
    const PrivateFolder folder = makePrivateFolder(path);
    if (folder.state == PrivateFolder::State::failed) fail(folder.error);
    if (folder.state == PrivateFolder::State::notPrivate)
        throw ShowError(QStringLiteral("开奖存档文件夹不属于当前用户或他人可以进入，未写入。"));
}

void writeDurably(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    // The temporary file sits in the target's own folder, since rename() replaces a file
    // atomically only within one file system.
    QByteArray temporary = native(folder + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // mkstemp creates the file with mode 0600 and O_EXCL.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) fail(errno);
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        fail(error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(error);
    }
    if (::rename(temporary.constData(), native(target.absoluteFilePath()).constData()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.constData());
        fail(renameError);
    }
    // The rename itself lasts through a crash only once the folder is synced. If this throws, the
    // new file is already in place.
    syncFolder(folder);
}

QString privateTemporaryFolder() {
    const QString folder = privateTemporaryPath();
    ensurePrivateFolder(folder);
    return folder;
}
