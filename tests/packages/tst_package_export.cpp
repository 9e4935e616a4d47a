// Writing packages: what lands in the package for each kind of clip, and
// that a refused or failed export leaves nothing behind, not even its
// staging folder, and never touches what is already at the target.
#include "base/ShowError.h"
#include "packages/Bundles.h"
#include "packages/PackageFixture.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <signal.h>
#include <sys/resource.h>

namespace {

// One export: the project, where it goes and the slide cache it sees.
struct Export {
    // Held by reference, so the fixture must outlive the export. Every path below is relative to
    // its scratch folder.
    PackageFixture& files;
    Project project{.name = QStringLiteral("林 & 周")};
    QString target = QStringLiteral("out/林 & 周-投屏项目");
    // Largest file, in bytes, that the process may write while the export runs; runWriter()
    // applies it.
    rlim_t sizeLimit = RLIM_INFINITY;

    // With an empty `file` the clip keeps the URL it came with; otherwise that URL is replaced.
    // The returned reference lasts only until the next add(), since appending may move the clips.
    Clip& add(const QString& file, Clip clip = {}) {
        if (!file.isEmpty()) clip.url = files.url(file);
        project.clips.append(clip);
        return project.clips.last();
    }
    // Ends in a slash, so callers append the bare file name. The folder is the clip's id, which
    // add() leaves as it is, so the path can be worked out before or after the export.
    QString media(int index) const {
        return target + QStringLiteral("/Media/") + upperId(project.clips[index].id) + QLatin1Char('/');
    }
    QStringList packageEntries() const {
        QStringList entries;
        // Hidden and System also bring up dot files and broken links, so an exact comparison of
        // the list notices a stray entry of either sort.
        QDirIterator it(files.path(target), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) entries.append(it.next().mid(files.path(target).size() + 1));
        entries.sort();
        return entries;
    }
    Json written() const { return json::parse(files.read(target + QStringLiteral("/project.json"))); }
};

using Change = std::function<void(Export&)>;
using Check = std::function<void(const Export&)>;

// Runs the writer on the thread pool with a guard against a hang; the sentence, or none.
std::optional<QString> runWriter(const Export& job) {
    // Captures `job` by reference and runs on a pool thread, so runWriter() must not return before
    // it has finished. A ShowError becomes its sentence here, on the thread that threw it.
    const auto write = [&] {
        try {
            Bundles::write(job.project, job.files.url(job.target), job.files.cache());
            return std::optional<QString>();
        } catch (const ShowError& error) {
            return std::optional<QString>(error.message());
        }
    };
    // The file size limit belongs to the whole process, which is why setting it on this thread
    // also binds the pool thread. It goes back as soon as the wait ends, before anything else
    // writes files.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Only the soft limit is lowered: a process without privileges could not raise a lowered hard
    // limit again.
    limited.rlim_cur = job.sizeLimit;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    QFuture<std::optional<QString>> future = QtConcurrent::run(write);
    QDeadlineTimer guard(10000);
    while (!future.isFinished() && !guard.hasExpired()) QTest::qWait(5);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Aborts instead of returning a failure, because the pool thread would go on using `job` after
    // the caller had destroyed it.
    if (!future.isFinished()) qFatal("the writer hangs");
    return future.result();
}

// Looks beside the target, not inside it: for "out/x" it lists "out". Hidden is needed because the
// names start with a dot.
void noStaging(const Export& job) {
    const QString parent = QFileInfo(job.files.path(job.target)).absolutePath();
    QCOMPARE(QDir(parent).entryList({QStringLiteral(".talvik-*")}, QDir::AllEntries | QDir::Hidden).size(), 0);
}

}  // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Check)

class PackageExport : public QObject {
    Q_OBJECT
  private slots:
    // By default this signal kills a process that writes past its file size limit. Ignored, it
    // lets the write fail with EFBIG instead, which the "a write failing midway" row depends on.
    void initTestCase() { ::signal(SIGXFSZ, SIG_IGN); }

    void writer_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("sentence");  // empty: written
        QTest::addColumn<Check>("check");
        // For rows that expect a sentence: writer() returns before it would call their check.
        const Check none = [](const Export&) {};
        // The typed parameters turn each lambda into a Change or a Check before it is streamed;
        // the data table needs exactly the type its column was declared with.
        const auto row = [](const char* name, Change change, const QString& sentence, Check check) {
            QTest::newRow(name) << change << sentence << check;
        };

        row(
            "same-named files",
            [](Export& e) {
                // Besides the equal names, the characters #, ? and % have meanings of their own in
                // a URL, so the name survives only if it is encoded and decoded properly on the
                // way to project.json and back.
                e.files.write("a/照片#1 ?%（修）.jpg", "one");
                e.files.write("b/照片#1 ?%（修）.jpg", "two");
                e.add("a/照片#1 ?%（修）.jpg");
                e.add("b/照片#1 ?%（修）.jpg");
            },
            {},
            [](const Export& e) {
                QCOMPARE(e.files.read(e.media(0) + "照片#1 ?%（修）.jpg"), QByteArray("one"));
                QCOMPARE(e.files.read(e.media(1) + "照片#1 ?%（修）.jpg"), QByteArray("two"));
                // The stored URL has the file scheme, but its path starts at the package:
                // "/Media/<id>/<name>", with no trace of where the package lies.
                const QUrl marker = json::toUrl(e.written()["clips"][1]["url"]);
                QCOMPARE(marker.path(), "/Media/" + upperId(e.project.clips[1].id) + "/照片#1 ?%（修）.jpg");
                QCOMPARE(marker.scheme(), QStringLiteral("file"));
            });
        row(
            "only addresses and placeholders",
            [](Export& e) {
                e.add({}, Clip{.url = QUrl("https://example.com/"), .section = Shelf::web});
                // The file does not exist. A placeholder is written all the same, where an
                // ordinary clip would be refused with clipNotFound.
                e.add(
                    {},
                    Clip{.url = QUrl::fromLocalFile("/nowhere/快剪.mp4"), .section = Shelf::cut, .placeholder = true});
            },
            {},
            [](const Export& e) {
                // With nothing to copy, not even an empty Media folder is made.
                QCOMPARE(e.packageEntries(), QStringList{"project.json"});
                QCOMPARE(Project::fromJson(e.written()).clips, e.project.clips);
            });
        row(
            "PPTX converted, PPTX not converted, PDF deck",
            [](Export& e) {
                e.files.write("decks/讲稿.pptx", "pptx");
                e.files.write("decks/新稿.pptx", "pptx");
                e.files.write("decks/讲稿.pdf", "%PDF-deck");
                e.add("decks/讲稿.pptx", Clip{.section = Shelf::slides});
                e.add("decks/新稿.pptx", Clip{.section = Shelf::slides});
                e.add("decks/讲稿.pdf", Clip{.section = Shelf::slides});
                const QString converted = e.files.cache()(e.files.url("decks/讲稿.pptx"))->toLocalFile();
                // The cache gives an absolute path while write() wants one relative to the scratch
                // folder: with the folder "/tmp/x", "/tmp/x/cache/ab.pdf" loses 7 characters and
                // becomes "cache/ab.pdf".
                e.files.write(converted.mid(e.files.dir.path().size() + 1), "%PDF-converted");
                const QString pdfDeck = e.files.cache()(e.files.url("decks/讲稿.pdf"))->toLocalFile();
                // A cache entry for a deck that is a PDF already; the export must pass it over and
                // copy the deck under its own name.
                e.files.write(pdfDeck.mid(e.files.dir.path().size() + 1), "%PDF-never");
            },
            {},
            [](const Export& e) {
                const QString first = upperId(e.project.clips[0].id);
                // The converted PDF replaces the PPTX and is named after the clip's id. The second
                // deck has no file in the cache, so its PPTX is copied instead.
                QCOMPARE(e.files.read(e.media(0) + first + ".pdf"), QByteArray("%PDF-converted"));
                QCOMPARE(QDir(e.files.path(e.media(1))).entryList(QDir::Files), QStringList{"新稿.pptx"});
                QCOMPARE(QDir(e.files.path(e.media(2))).entryList(QDir::Files), QStringList{"讲稿.pdf"});
            });
        row(
            "a site folder without its hidden files",
            [](Export& e) {
                e.files.write("网页 素材/首页.html", "<html></html>");
                e.files.write("网页 素材/img/a.png", "png");
                e.files.write("网页 素材/.git/config", "hidden");
                e.files.write("网页 素材/.DS_Store", "hidden");
                e.add("网页 素材/首页.html", Clip{.section = Shelf::web, .includesWebFolder = true});
            },
            {},
            [](const Export& e) {
                const QString site = "Media/" + upperId(e.project.clips[0].id) + "/Site";
                QCOMPARE(e.packageEntries(),
                         (QStringList{"Media", "Media/" + upperId(e.project.clips[0].id), site, site + "/img",
                                      site + "/img/a.png", site + "/首页.html", "project.json"}));
                // Unlike the marker of a single file, this one leaves out "Media" and the id and
                // starts at "/Site".
                QCOMPARE(json::toUrl(e.written()["clips"][0]["url"]).path(), QStringLiteral("/Site/首页.html"));
            });
        row(
            "a link in the site folder",
            [](Export& e) {
                e.files.write("site/index.html", "<html></html>");
                e.files.link("site/img", e.files.path("victim"));
                e.add("site/index.html", Clip{.section = Shelf::web, .includesWebFolder = true});
            },
            Bundles::siteLink, none);
        row(
            "target inside the web folder",
            [](Export& e) {
                e.files.write("site/index.html", "<html></html>");
                e.add("site/index.html", Clip{.section = Shelf::web, .includesWebFolder = true});
                e.target = "site/package";
            },
            Bundles::insideWebFolder, none);
        row(
            "target inside the web folder by a symlinked parent",
            [](Export& e) {
                e.files.write("site/index.html", "<html></html>");
                e.files.link("alias", e.files.path("site"));
                e.add("site/index.html", Clip{.section = Shelf::web, .includesWebFolder = true});
                // As text this path lies outside "site"; only resolving the link "alias" shows
                // that it leads to "site/deeper/package".
                e.target = "alias/deeper/package";
                QDir().mkpath(e.files.path("site/deeper"));
            },
            Bundles::insideWebFolder, none);
        row(
            "an existing file at the target",
            [](Export& e) {
                e.files.write("clip.jpg", "photo");
                e.add("clip.jpg");
                e.files.write(e.target, "already");
            },
            Bundles::targetTaken, none);
        row(
            "an empty folder at the target",
            [](Export& e) {
                e.files.write("clip.jpg", "photo");
                e.add("clip.jpg");
                // Worth a row of its own because rename(2) can replace an empty folder without an
                // error.
                QDir().mkpath(e.files.path(e.target));
            },
            Bundles::targetTaken, none);
        row(
            "a full folder at the target",
            [](Export& e) {
                e.files.write("clip.jpg", "photo");
                e.add("clip.jpg");
                e.files.write(e.target + "/project.json", "{}");
            },
            Bundles::targetTaken, none);
        row(
            "a missing clip", [](Export& e) { e.add({}, Clip{.url = e.files.url("gone/婚礼快剪 · 终版.mp4")}); },
            Bundles::clipNotFound("婚礼快剪 · 终版"), none);
        row(
            "a FIFO clip",
            [](Export& e) {
                // Opening a FIFO for reading blocks until a writer comes, and none does here; a
                // writer that tried would run into the guard in runWriter().
                e.files.fifo("pipe.mp4");
                e.add("pipe.mp4");
            },
            Bundles::clipNotFound("pipe"), none);
        row(
            "a folder clip linking to a victim",
            [](Export& e) {
                e.files.write("deck.key/Data/a.jpg", "a");
                // Read from "deck.key/Data", the target climbs to the scratch folder and down into
                // "victim", so it leaves the clip's folder and the export is refused.
                e.files.link("deck.key/Data/up", "../../victim");
                e.add("deck.key", Clip{.section = Shelf::slides});
            },
            Bundles::clipNotFound("deck"), none);
        row(
            "a folder clip linking to its parent",
            [](Export& e) {
                e.files.write("deck.key/Data/a.jpg", "a");
                // Points at "deck.key" itself, so it stays inside the clip and is allowed. It has
                // to be copied as a link, since following it would never end.
                e.files.link("deck.key/Data/loop", "..");
                e.add("deck.key", Clip{.section = Shelf::slides});
            },
            {},
            [](const Export& e) {
                const QString copy = e.media(0) + "deck.key/Data/";
                QCOMPARE(e.files.read(copy + "a.jpg"), QByteArray("a"));
                // The copied link must lead to the copy of "deck.key" in the package, not back to
                // the source.
                QCOMPARE(QFile::symLinkTarget(e.files.path(copy + "loop")),
                         QFileInfo(e.files.path(e.media(0) + "deck.key")).absoluteFilePath());
            });
        row(
            "a write failing midway",
            [](Export& e) {
                e.files.write("big.mp4", QByteArray(3 << 20, 'v'));
                e.add("big.mp4");
                // The 3 MiB source is written before runWriter() sets this 1 MiB limit, so only
                // the copy hits it, with part of the file already written.
                e.sizeLimit = 1 << 20;
            },
            QStringLiteral("无法复制「big.mp4」（文件太大）。"), none);
    }

    void aClipOnAnotherFileSystemIsCopiedByteForByte() {
        // copy_file_range refuses to cross file systems of different kinds: the copy reads and writes.
        QTemporaryDir memory(QStringLiteral("/dev/shm/orvane-XXXXXX"));
        if (!memory.isValid()) QSKIP("no /dev/shm here");
        QByteArray film(9 << 20, Qt::Uninitialized);
        // The second term tells the 4096-byte blocks apart: 4096 * 7 is a multiple of 256, so
        // without it every block would be the same. Byte 0 is 0 and byte 4096 is 1, so a swapped
        // or repeated neighbouring block shows.
        for (qsizetype i = 0; i < film.size(); ++i) film[i] = char(i * 7 + i / 4096);
        QFile source(memory.filePath(QStringLiteral("婚礼快剪 · 终版.mp4")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write(film);
        source.close();
        PackageFixture files;
        Export job{files};
        // Appended directly, because add() would place the file in the scratch folder.
        job.project.clips.append(Clip{.url = QUrl::fromLocalFile(source.fileName())});
        QCOMPARE(runWriter(job), std::nullopt);
        QCOMPARE(files.read(job.media(0) + QStringLiteral("婚礼快剪 · 终版.mp4")), film);
    }

    void writer() {
        QFETCH(Change, change);
        QFETCH(QString, sentence);
        QFETCH(Check, check);
        PackageFixture files;
        Export job{files};
        QDir().mkpath(files.path("out"));
        change(job);
        // Taken after the row's own changes and after "out" is made, so that any difference later
        // comes from the export.
        const QStringList before = files.tree();

        const std::optional<QString> failure = runWriter(job);
        // Checked for both outcomes, since a finished export must clear its staging folder as
        // well.
        noStaging(job);
        if (!sentence.isEmpty()) {
            // An export that unexpectedly succeeds gives an empty string here and fails the
            // comparison.
            QCOMPARE(failure.value_or(QString()), sentence);
            QCOMPARE(files.tree(), before);
            return;
        }
        QCOMPARE(failure, std::nullopt);
        check(job);
    }
};

QTEST_GUILESS_MAIN(PackageExport)
#include "tst_package_export.moc"
