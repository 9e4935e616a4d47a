#pragma once

#include <QString>
#include <QUrl>
#include <QUuid>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Path rules shared by the package writer and reader. Paths are the file
// system's bytes (UTF-8 names stay byte-identical whatever the locale).

std::string localPath(const QString& path);
QString displayPath(const std::string& path);

// The path with every link resolved; none when it does not exist or cannot be resolved.
std::optional<std::string> resolvedPath(const std::string& path);
// The resolved path of `relative` (names without "." or "..") inside the
// resolved folder `root`; none when it does not exist. One system call when
// no link is on the way, the common case of a package.
std::optional<std::string> resolvedPath(const std::string& root, const std::string& relative);
// Whether `path` lies inside `folder`, both resolved paths ("/" holds everything).
bool isInside(const std::string& path, const std::string& folder);
// A marker's last path component that names an entry of one folder: not
// empty, ".", "..", and without "/" or NUL.
bool isEntryName(const QString& name);
// An id as the package names its folders and files: upper-case UUID text.
QString idText(const QUuid& id);
// The package marker of a place in the package: the file URL of `path`.
QUrl marker(const QString& path);

// A folder's entries in the listing's order; throws ShowError when it cannot be listed.
std::vector<std::filesystem::directory_entry> folderEntries(const std::string& path);
// An existing readable regular file, links followed.
bool isReadableFile(const std::string& path);
