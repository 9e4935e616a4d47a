#pragma once

#include <QByteArray>
#include <QString>

// Files only their owner may read, written so that a crash or a power loss
// leaves either the old file or the new one, never a torn one. Failures throw
// ShowError with a sentence that names the cause.

// Creates the folder and its missing parents with mode 0700, then checks that
// the folder is a real folder (not a link) of the current user that nobody
// else may enter.
void ensurePrivateFolder(const QString& path);

// Replaces `path` by `bytes`: a temporary file in the same folder (0600),
// synced to disk, renamed over the old file, and the folder synced, so the
// rename itself survives a power loss.
void writeDurably(const QString& path, const QByteArray& bytes);

// A private per-user folder under the system's temporary folder (not its
// shared root, which anyone may write and plant files in).
QString privateTemporaryFolder();
