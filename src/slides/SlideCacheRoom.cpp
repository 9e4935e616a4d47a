/*
 * Keeps a cache folder within a byte bound by measuring what is on disk, adding the room already
 * promised, and deleting unprotected entries from the oldest on. reserve() does this in one locked
 * pass and hands out a Reservation, whose destructor gives the bytes back. keep() replaces the
 * list of protected decks, and touch() renews the modification time that decides the order of
 * removal. One mutex guards both the protected list and the promised total.
 */
#include "slides/SlideCacheRoom.h"

#include "base/ShowError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

namespace {

qint64 chargedEntry(const struct stat& info) {
    // st_blocks counts units of 512 bytes, so a file of 1 byte that holds 8 blocks is charged
    // 4096.
    return std::max<qint64>(info.st_size, qint64(info.st_blocks) * 512);
}

// One deck's entry: its files and folders share the name before the first dot.
struct Entry {
    QStringList paths;
    qint64 bytes = 0;
    qint64 used = 0;  // the latest modification of its parts, in nanoseconds
};

QString sizeText(qint64 bytes) {
    if (bytes >= qint64(1) << 30)
        return QStringLiteral("%1 GB").arg(double(bytes) / double(qint64(1) << 30), 0, 'g', 3);
    return QStringLiteral("%1 MB").arg(double(bytes) / double(1 << 20), 0, 'g', 3);
}

}  // namespace

const QString SlideCacheRoom::tooLarge = QStringLiteral("这份幻灯片转换后超过 2 GB，无法存入幻灯片缓存。");

SlideCacheRoom::SlideCacheRoom(SlideCacheLookup cacheFile, qint64 bound)
    : cacheFile_(std::move(cacheFile)), bound_(bound) {}

SlideCacheRoom::Reservation::~Reservation() {
    // A reservation that was moved from has a null room, so its bytes are given back only once, by
    // the object that took them over. The room must outlive its reservations.
    if (!room_) return;
    const QMutexLocker locked(&room_->lock_);
    room_->reserved_ -= bytes_;
}

void SlideCacheRoom::keep(QList<QUrl> decks) {
    const QMutexLocker locked(&lock_);
    kept_ = std::move(decks);
}

QString SlideCacheRoom::full() const {
    return QStringLiteral("幻灯片缓存已到 %1 上限，且都是资料库中幻灯片的转换结果，请先移除不再使用的幻灯片。")
        .arg(sizeText(bound_));
}

QStringList SlideCacheRoom::keptNames(const QString& folder) const {
    QList<QUrl> decks;
    {
        // The list is copied under the lock and the lock released before cacheFile_ is called, so
        // that callback never runs while the mutex is held.
        const QMutexLocker locked(&lock_);
        decks = kept_;
    }
    QStringList names;
    const QString canonical = QFileInfo(folder).absoluteFilePath();
    for (const QUrl& deck : decks) {
        const std::optional<QUrl> file = cacheFile_ ? cacheFile_(deck) : std::nullopt;
        if (!file) continue;
        const QFileInfo place(file->toLocalFile());
        // Cutting at the first dot matches how reserve() groups entries: "ab.pdf" protects
        // everything in the folder named "ab" or "ab.something".
        if (place.absolutePath() == canonical) names.append(place.fileName().section(u'.', 0, 0));
    }
    return names;
}

qint64 SlideCacheRoom::charged(const QString& path) {
    const std::string root = QFile::encodeName(path).toStdString();
    struct stat info {};
    // A path that cannot be examined counts as 0. lstat measures a link itself, and the directory
    // iterator by default does not descend into linked folders.
    if (::lstat(root.c_str(), &info) != 0) return 0;
    qint64 total = chargedEntry(info);
    if (!S_ISDIR(info.st_mode)) return total;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (::lstat(it->path().c_str(), &info) == 0) total += chargedEntry(info);
    }
    return total;
}

// The null times set the modification time to now, and the flag applies this to a link itself
// rather than to its target.
void SlideCacheRoom::touch(const QString& path) {
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, AT_SYMLINK_NOFOLLOW);
}

SlideCacheRoom::Reservation SlideCacheRoom::reserve(const QString& folder, qint64 bytes) {
    // Checked before anything is deleted, so an entry that can never fit costs no other entry its
    // place. Exactly deckLimit bytes still pass.
    if (bytes > deckLimit) throw ShowError(tooLarge);
    // Must come before the lock is taken: keptNames() locks the same mutex, which is not
    // recursive, and would deadlock.
    const QStringList kept = keptNames(folder);
    const QMutexLocker locked(&lock_);
    std::map<QString, Entry> entries;
    // Starting from the outstanding reservations keeps two callers from being promised the same
    // free room.
    qint64 used = reserved_;
    const QFileInfoList listed =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& part : listed) {
        const qint64 size = charged(part.filePath());
        used += size;
        if (part.fileName().startsWith(u'.')) continue;
        struct stat info {};
        if (::lstat(QFile::encodeName(part.filePath()).constData(), &info) != 0) continue;
        Entry& entry = entries[part.fileName().section(u'.', 0, 0)];
        entry.paths.append(part.filePath());
        entry.bytes += size;
        entry.used = std::max<qint64>(entry.used, qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
    }
    std::vector<const Entry*> evictable;
    // The pointers stay valid because the map is not changed after this point.
    for (const auto& [name, entry] : entries)
        if (!kept.contains(name)) evictable.push_back(&entry);
    std::sort(evictable.begin(), evictable.end(), [](const Entry* a, const Entry* b) { return a->used < b->used; });
    // Stops as soon as the new entry fits: with a bound of 8 GB, 7 GB used and 2 GB wanted,
    // entries go until at most 6 GB is in use.
    for (const Entry* entry : evictable) {
        if (used + bytes <= bound_) break;
        for (const QString& path : entry->paths) {
            std::error_code ignored;
            std::filesystem::remove_all(QFile::encodeName(path).toStdString(), ignored);  // never follows links
        }
        used -= entry->bytes;
    }
    // What can still be in the way here is protected entries, hidden files and other reservations.
    if (used + bytes > bound_) throw ShowError(full());
    reserved_ += bytes;
    return Reservation(this, bytes);
}

std::optional<SlideCacheRoom::Reservation> roomFor(SlideCacheRoom* room, const QString& place,
                                                   const QString& incoming) {
    // Without a room there is no bound to keep, and the caller gets an empty result instead of a
    // reservation.
    if (!room) return std::nullopt;
    return room->reserve(QFileInfo(place).path(), SlideCacheRoom::charged(incoming));
}
