#pragma once

#include <QString>

// Removes the lock file at `path` when no live process holds it: an empty or
// unreadable file that nobody has locked (a process killed between creating
// it and writing its id), or one naming a process of this machine that no
// longer runs. A lock a live process holds stays. True when a file was removed.
bool removeStaleLockFile(const QString& path);
