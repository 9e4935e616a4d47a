#pragma once

#include "media/CoverImage.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// The slide cache's bound. Before an entry (a deck's PDF, or its interactive
// folder) goes in, room is made for it: entries of decks that no project of
// the library holds go first, least recently used first. What a file takes
// counts as the larger of its length and the blocks it holds, so neither a
// sparse file nor a preallocated one slips past. Hidden files (copies on
// their way in) count but are never removed here. Any thread.
class SlideCacheRoom {
  public:
    static constexpr qint64 defaultBound = qint64(8) << 30;
    static constexpr qint64 deckLimit = qint64(2) << 30;  // the most one entry may take

    // `cacheFile` names a deck's cache file; the cache folder is its folder.
    explicit SlideCacheRoom(SlideCacheLookup cacheFile, qint64 bound = defaultBound);
    SlideCacheRoom(const SlideCacheRoom&) = delete;
    SlideCacheRoom& operator=(const SlideCacheRoom&) = delete;

    // The decks of the library, whose entries are never removed to make room.
    void keep(QList<QUrl> decks);

    // Holds room for one entry until it is stored or given up.
    class Reservation {
      public:
        Reservation(SlideCacheRoom* room, qint64 bytes) : room_(room), bytes_(bytes) {}
        Reservation(Reservation&& other) noexcept : room_(std::exchange(other.room_, nullptr)), bytes_(other.bytes_) {}
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        Reservation& operator=(Reservation&&) = delete;
        ~Reservation();

      private:
        SlideCacheRoom* room_;
        qint64 bytes_;
    };
    // Room for `bytes` more in `folder`; throws ShowError with tooLarge past
    // deckLimit, or with full() when the library's own decks leave no room.
    [[nodiscard]] Reservation reserve(const QString& folder, qint64 bytes);

    QString full() const;
    static const QString tooLarge;

    // What a file, or a folder with everything in it, takes on disk; links are not followed.
    static qint64 charged(const QString& path);
    // Marks an entry as just used, so that it is the last to go.
    static void touch(const QString& path);

  private:
    QStringList keptNames(const QString& folder) const;

    const SlideCacheLookup cacheFile_;
    const qint64 bound_;
    mutable QMutex lock_;
    QList<QUrl> kept_;
    qint64 reserved_ = 0;
};

// Room in `room`, when there is one, for `incoming` (a file or a folder) to
// become the cache entry `place`; throws as reserve() does.
std::optional<SlideCacheRoom::Reservation> roomFor(SlideCacheRoom* room, const QString& place, const QString& incoming);
