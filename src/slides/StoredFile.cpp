/*
 * Puts finished files and folders at their target through a hidden staged copy and a rename, so
 * that the slow copying never happens under the final name. storeFile checks for a usable target
 * first and otherwise renames over whatever is there. storeFolder copies first, then moves in only
 * where nothing stands, and moves a damaged folder aside before a second try. Staged copies are
 * removed by their guard on success and on failure alike.
 */
#include "slides/StoredFile.h"

#include "base/ShowError.h"
#include "base/SystemErrorText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>

namespace {

ShowError notStored(const QString& target, const QString& reason) {
    return ShowError(QStringLiteral("无法把「%1」存入幻灯片缓存（%2）。").arg(QFileInfo(target).fileName(), reason));
}

QString systemReason() {
    return systemErrorText(errno);
}

// For "/c/ab.pdf" and ".part" this gives "/c/.ab.pdf.<uuid>.part". Staying in the target's folder
// keeps the rename within one file system, and the UUID keeps two writers apart.
QString besideTarget(const QString& target, const char* ending) {
    const QFileInfo place(target);
    return place.dir().filePath(u'.' + place.fileName() + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                                QLatin1String(ending));
}

void makeParent(const QString& target) {
    const QString parent = QFileInfo(target).path();
    if (!QDir().mkpath(parent)) throw notStored(target, QStringLiteral("无法创建文件夹「%1」").arg(parent));
}

// Removes a staged copy on every way out.
struct Staged {
    QString path;
    bool folder = false;
    ~Staged() {
        if (folder)
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
};

void copyFolder(const QString& from, const QString& to, const QString& target) {
    if (!QDir().mkpath(to)) throw notStored(target, QStringLiteral("无法创建文件夹"));
    // Hidden is asked for explicitly; without it, names that begin with a dot would be left out of
    // the copy.
    QDirIterator entries(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        const QString copy = QDir(to).filePath(entry.fileName());
        if (entry.isDir()) {
            copyFolder(entry.filePath(), copy, target);
        } else if (QFile file(entry.filePath()); !file.copy(copy)) {
            throw notStored(target, fileErrorText(file));
        }
    }
}

// The kernel tests and renames in one step, so no other writer can slip in between. Callers read
// errno on failure, so it must be looked at before other calls.
bool moveInUnlessPresent(const QString& from, const QString& to) {
    return ::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                       RENAME_NOREPLACE) == 0;
}

}  // namespace

void storeFile(const QString& finished, const QString& target, const UsableCheck& usable) {
    makeParent(target);
    if (QFileInfo::exists(target) && usable(target)) return;
    const Staged staged{besideTarget(target, ".part")};
    if (QFile file(finished); !file.copy(staged.path)) throw notStored(target, fileErrorText(file));
    // A racing writer's usable file may be replaced by ours: both are whole.
    if (std::rename(QFile::encodeName(staged.path).constData(), QFile::encodeName(target).constData()) != 0)
        throw notStored(target, systemReason());
}

bool storeFolder(const QString& finished, const QString& target, const UsableCheck& usable) {
    makeParent(target);
    const Staged staged{besideTarget(target, ".part"), true};
    copyFolder(finished, staged.path, target);
    if (moveInUnlessPresent(staged.path, target)) return true;
    // These two codes mean that something already stands at the target; any other is a real
    // failure.
    if (errno != EEXIST && errno != ENOTEMPTY) throw notStored(target, systemReason());
    if (usable(target)) return false;
    // A damaged folder: moved aside in one step, so that readers see it or ours.
    const Staged stale{besideTarget(target, ".stale"), true};
    // ENOENT is accepted: the damaged folder has gone in the meantime, so the place may be free.
    if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(stale.path).constData()) != 0 &&
        errno != ENOENT)
        throw notStored(target, systemReason());
    if (moveInUnlessPresent(staged.path, target)) return true;
    // Taken before usable() runs, which may overwrite errno.
    const QString reason = systemReason();
    if (usable(target)) return false;
    throw notStored(target, reason);
}
