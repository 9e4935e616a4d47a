#pragma once

#include <QString>
#include <QUrl>

// Names read from a URL's path, the way file names are judged everywhere in
// the library: by text only, never by looking at the disk.

// The last component of the decoded path, trailing slashes ignored.
QString lastPathComponent(const QUrl& url);
// The text after the last dot of the last component; empty when there is none
// (a leading dot, as in ".cover", starts a hidden name, not an extension).
QString pathExtension(const QUrl& url);
// The last component without its extension and its dot.
QString baseName(const QUrl& url);
