// The slide cache's bound on a folder of entries: what a file takes on disk,
// which entries go to make room and in what order, and when room is refused.
#include "base/ShowError.h"
#include "slides/SlideCacheRoom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

constexpr qint64 kib = 1024;

struct CacheFolder {
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }
    // An entry file of `bytes` real bytes, last used at `second`.
    QString file(const QString& name, qint64 bytes, qint64 second) const {
        QDir().mkpath(QFileInfo(path(name)).path());
        QFile out(path(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(bytes, 'x')) != bytes) qWarning("cannot write");
        out.close();
        setUsed(name, second);
        return path(name);
    }
    void setUsed(const QString& name, qint64 second) const {
        const utimbuf times{time_t(second), time_t(second)};
        ::utime(QFile::encodeName(path(name)).constData(), &times);
    }
    QStringList entries() const {
        QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
};

// The cache file of a deck named "<name>.pptx" is "<name>.pdf" in the folder.
SlideCacheLookup namesIn(const QString& folder) {
    return [folder](const QUrl& deck) -> std::optional<QUrl> {
        return QUrl::fromLocalFile(folder + u'/' + QFileInfo(deck.path()).completeBaseName() + QStringLiteral(".pdf"));
    };
}

QUrl deck(const char* name) {
    return QUrl::fromLocalFile(QStringLiteral("/decks/%1.pptx").arg(QLatin1String(name)));
}

QString refusal(const std::function<void()>& work) {
    try {
        work();
    } catch (const ShowError& error) {
        return error.message();
    }
    return QString();
}

}  // namespace

class SlideCacheRoomTest : public QObject {
    Q_OBJECT
  private slots:
    // A sparse file counts by its length, a preallocated one by its blocks,
    // a folder by everything in it.
    void chargedCountsLengthAndBlocks() {
        CacheFolder cache;
        const QString sparse = cache.path("sparse.pdf");
        QFile(sparse).open(QIODevice::WriteOnly);
        QCOMPARE(::truncate(QFile::encodeName(sparse).constData(), off_t(1) << 30), 0);
        QCOMPARE(SlideCacheRoom::charged(sparse), qint64(1) << 30);

        const QString reserved = cache.path("reserved.pdf");
        const int fd = ::open(QFile::encodeName(reserved).constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        const bool allocated = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, 64 << 20) == 0;
        ::close(fd);
        if (!allocated) QSKIP("the file system does not preallocate");
        QCOMPARE(QFileInfo(reserved).size(), 0);
        QVERIFY(SlideCacheRoom::charged(reserved) >= qint64(64) << 20);

        cache.file("folder.interactive-v2/art.pdf", 10 * kib, 1);
        cache.file("folder.interactive-v2/pages.json", 10 * kib, 1);
        QVERIFY(SlideCacheRoom::charged(cache.path("folder.interactive-v2")) >= 20 * kib);
    }

    // Entries of decks the library does not hold go, least recently used
    // first, a deck's PDF with its interactive folder; the library's entries
    // and copies on their way in (hidden) stay.
    void makesRoomFromTheLeastRecentlyUsed() {
        CacheFolder cache;
        cache.file("kept.pdf", 100 * kib, 100);  // the oldest, but in the library
        cache.file("old.pdf", 100 * kib, 200);
        cache.file("old.interactive-v2/art.pdf", 100 * kib, 300);
        cache.setUsed("old.interactive-v2", 300);
        cache.file("recent.pdf", 100 * kib, 400);
        cache.file("newest.pdf", 100 * kib, 500);
        cache.file(".incoming.pdf.part", 100 * kib, 50);
        qint64 total = 0;
        for (const QString& name : cache.entries()) total += SlideCacheRoom::charged(cache.path(name));

        SlideCacheRoom room(namesIn(cache.dir.path()), total + 50 * kib);
        room.keep({deck("kept")});
        // Room for 200 KiB more: "old" (its PDF and folder) goes, nothing else.
        { const auto held = room.reserve(cache.dir.path(), 200 * kib); }
        QCOMPARE(cache.entries(), (QStringList{".incoming.pdf.part", "kept.pdf", "newest.pdf", "recent.pdf"}));

        // Use makes an entry the last to go.
        cache.setUsed("recent.pdf", 100);
        SlideCacheRoom::touch(cache.path("recent.pdf"));
        { const auto held = room.reserve(cache.dir.path(), 300 * kib); }
        QCOMPARE(cache.entries(), (QStringList{".incoming.pdf.part", "kept.pdf", "recent.pdf"}));
    }

    // When only the library's entries are left, room is refused with the
    // bound's sentence and nothing is removed.
    void theLibrarysOwnDecksFillIt() {
        CacheFolder cache;
        cache.file("a.pdf", 300 * kib, 1);
        cache.file("b.pdf", 300 * kib, 2);
        SlideCacheRoom room(namesIn(cache.dir.path()), 1024 * kib);
        room.keep({deck("a"), deck("b")});
        QCOMPARE(refusal([&] { (void)room.reserve(cache.dir.path(), 600 * kib); }), room.full());
        QCOMPARE(
            room.full(),
            QStringLiteral("幻灯片缓存已到 1 MB 上限，且都是资料库中幻灯片的转换结果，请先移除不再使用的幻灯片。"));
        QCOMPARE(cache.entries(), (QStringList{"a.pdf", "b.pdf"}));
        QCOMPARE(
            SlideCacheRoom(namesIn(cache.dir.path())).full(),
            QStringLiteral("幻灯片缓存已到 8 GB 上限，且都是资料库中幻灯片的转换结果，请先移除不再使用的幻灯片。"));
    }

    // Room held for a copy on its way in counts until it is given back, so two
    // conversions finishing at once cannot both take the last room.
    void heldRoomCountsUntilGivenBack() {
        CacheFolder cache;
        SlideCacheRoom room(namesIn(cache.dir.path()), 1024 * kib);
        std::optional<SlideCacheRoom::Reservation> first = room.reserve(cache.dir.path(), 600 * kib);
        QCOMPARE(refusal([&] { (void)room.reserve(cache.dir.path(), 600 * kib); }), room.full());
        first.reset();
        QCOMPARE(refusal([&] { (void)room.reserve(cache.dir.path(), 600 * kib); }), QString());
    }

    void oneEntryPastItsLimitIsRefused() {
        CacheFolder cache;
        SlideCacheRoom room(namesIn(cache.dir.path()), qint64(100) << 30);
        QCOMPARE(refusal([&] { (void)room.reserve(cache.dir.path(), SlideCacheRoom::deckLimit + 1); }),
                 SlideCacheRoom::tooLarge);
        QCOMPARE(refusal([&] { (void)room.reserve(cache.dir.path(), SlideCacheRoom::deckLimit); }), QString());
    }
};

QTEST_GUILESS_MAIN(SlideCacheRoomTest)
#include "tst_slide_cache_room.moc"
