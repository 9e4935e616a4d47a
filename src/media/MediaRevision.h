#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// A key for one state of one file on disk: "path|file number|size|mtime bits".
// A file replaced or edited under the same path gets a new key, so no cache
// entry filed under the old one is ever served for it. None when the file's
// attributes cannot be read. Callable from any thread.
std::optional<QString> mediaRevision(const QUrl& file);

// Whether the path (links followed) names a FIFO, a device or a socket:
// opening or reading one may wait for ever or never end, so no material is
// read from it.
bool isSpecialFile(const QString& path);
