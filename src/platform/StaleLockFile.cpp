#include "platform/StaleLockFile.h"

#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>

namespace {

// Whether some process holds the file's native lock, as a writer does while it writes.
bool lockedNatively(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool processRuns(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

}  // namespace

bool removeStaleLockFile(const QString& path) {
    if (!QFile::exists(path) || lockedNatively(path)) return false;
    qint64 pid = 0;
    QString host, application;
    const bool named = QLockFile(path).getLockInfo(&pid, &host, &application);
    // A lock naming another machine's process cannot be judged from here.
    if (named && (host != QSysInfo::machineHostName() || processRuns(pid))) return false;
    return QFile::remove(path);
}
