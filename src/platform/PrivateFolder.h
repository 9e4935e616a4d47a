#pragma once

#include <QString>

// Folders only the current user may enter, for files that must not be read or
// planted by others (work files, the draw journal).

struct PrivateFolder {
    enum class State { ready, failed, notPrivate };
    State state = State::ready;
    int error = 0;  // the system's error code when `failed`
};

// Creates `path` and its missing parents with mode 0700, then checks that it
// is a real folder (not a link) of the current user that nobody else may enter.
PrivateFolder makePrivateFolder(const QString& path);

// This user's own folder under the system's temporary folder (never its shared
// root, which anyone may write to); not made here.
QString privateTemporaryPath();
