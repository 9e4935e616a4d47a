/*
 * Converts paths between Qt strings and file system bytes, resolves links and checks names, so
 * that callers can compare places on disk as plain strings. The prefix test in isInside works on
 * text alone, so both of its arguments have to be resolved first. Resolving and testing answer
 * none or false on failure, while folderEntries throws.
 */
#include "packages/PackagePaths.h"

#include "base/ShowError.h"
#include "packages/FileCopy.h"

#include <QFile>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString displayPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::optional<std::string> resolvedPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error) return std::nullopt;
    return resolved.string();
}

std::optional<std::string> resolvedPath(const std::string& root, const std::string& relative) {
    const std::string path = root + "/" + relative;
    // With links refused at every step, a successful open shows that the joined text is already
    // the resolved path, so nothing has to be rebuilt.
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const int fd = int(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how));
    if (fd >= 0) {
        ::close(fd);
        return path;
    }
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    return resolvedPath(path);  // a link on the way, or a kernel without openat2
}

bool isInside(const std::string& path, const std::string& folder) {
    if (folder == "/") return path.size() > 1 && path.front() == '/';
    // The separator check keeps siblings apart: "/a/b" is inside "/a", but "/abc" is not, since
    // its third byte is "b". A folder is not inside itself.
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

bool isEntryName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString idText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QUrl marker(const QString& path) {
    return QUrl::fromLocalFile(path);
}

std::vector<std::filesystem::directory_entry> folderEntries(const std::string& path) {
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    std::filesystem::directory_iterator it(path, error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) entries.push_back(*it);
    // A failed increment turns the iterator into the end one, so the loop just stops; this check
    // keeps a partial list from being returned.
    if (error) throw ShowError(fileFailure(QStringLiteral("读取"), displayPath(path), error.value()));
    return entries;
}

bool isReadableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}
