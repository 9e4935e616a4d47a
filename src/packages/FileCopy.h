#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// The file operations a package is made of. Each throws ShowError with a
// Chinese sentence naming the file and the system's own text after it, so
// the operator learns which file a stick refused and why.

// The sentence for a failed file operation: "无法<action>「<name>」（<system text>）。"
QString fileFailure(const QString& action, const QString& name, int error);

// Copies the regular file `from` to `to`, which must not exist yet, through
// copy_file_range in 8 MiB chunks (read and write where the kernel cannot),
// and starts writing the copy to the disk; syncFile waits for it. Refuses
// anything but a regular file without waiting on it: a FIFO or a device
// never blocks the copy.
void copyRegularFile(const std::string& from, const std::string& to, const QString& name);

// Waits until the file's data are on the disk. Copies are flushed after all
// of them were started, so the disk writes one while the next is copied.
void syncFile(const std::string& path, const QString& name);

// Makes one folder (its parent must exist).
void makeFolder(const std::string& path, const QString& name);

// Flushes a folder's entries to the disk. File systems that cannot flush a
// folder (they answer EINVAL) are taken as flushed.
void syncFolder(const std::string& path, const QString& name);

// Moves `from` to `to` unless something is at `to`: false when something is.
// Where the file system cannot rename without replacing, checks that `to`
// is absent and renames.
bool moveIntoPlace(const std::string& from, const std::string& to, const QString& name);

// Writes `bytes` as the new file `path` and flushes it to the disk.
void writeNewFile(const std::string& path, const QByteArray& bytes, const QString& name);
