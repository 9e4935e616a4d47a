/*
 * Checks how a deck becomes a PDF: a PDF passes through unchanged, and other decks are turned into
 * a file in the cache folder, whose name depends on the deck's path, time and size. Most cases
 * build a small deck, point the tools at a shell script standing for soffice, and then compare the
 * returned URL, the pages, the script's run count or the error text. One fixture is shared by all
 * cases, so its folders and cache live on from case to case. The first two cases expect no cache
 * folder yet, so they must stay ahead of those that convert.
 */
#include "PptxBuilder.h"
#include "SlideFixture.h"
#include "base/ShowError.h"
#include "slides/SlideCacheRoom.h"
#include "slides/SlideConversions.h"
#include "slides/Slides.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QPdfDocument>
#include <QScopeGuard>

#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utime.h>

namespace {

// The general failure sentence. Where the converter's own words or a reason are quoted, they
// follow it after one space.
const QString failed = QStringLiteral("幻灯片转换失败。可在 Keynote 中导出 PDF 后添加。");


// Sets both access and modification time, in whole seconds. A failed comparison here returns from
// this helper only, so the calling test goes on.
void setModified(const QString& file, qint64 unixSeconds) {
    const utimbuf times{time_t(unixSeconds), time_t(unixSeconds)};
    QCOMPARE(::utime(QFile::encodeName(file).constData(), &times), 0);
}

// Gives -1 for a file that does not load, which keeps it apart from a PDF that loads with 0 pages.
int pages(const QUrl& pdf) {
    QPdfDocument document;
    return document.load(pdf.toLocalFile()) == QPdfDocument::Error::None ? document.pageCount() : -1;
}

// Gives 0 when the file is absent or does not hold a number yet, so a caller can poll it while a
// script is still starting and take any value above 0 as written.
qint64 pidIn(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll().trimmed().toLongLong() : 0;
}

// Polls every 20 ms for up to 5 s, because a killed process may take a moment to vanish. The last
// check decides, so an exit just at the deadline still counts.
bool gone(qint64 pid) {
    QDeadlineTimer limit(5000);
    while (SlideFixture::alive(pid) && !limit.hasExpired()) QThread::msleep(20);
    return !SlideFixture::alive(pid);
}

// A Unix socket bound at `path`; the descriptor stays open for the test's life.
bool bindSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The name must be strictly shorter than sun_path: the address was zeroed above, so at least
    // one zero byte is left to end the path. A longer one is refused rather than cut.
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Lets a reader blocked on the FIFO at `path` go on: a writer opens it and leaves.
void releaseFifo(const QString& path) {
    // With O_NONBLOCK, opening a FIFO for writing fails at once when nobody reads it, instead of
    // waiting for a reader. The call is therefore harmless after a test that went well.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
}

}  // namespace

// Decks through the slide cache with converters faked by scripts: what is
// run, what is kept, and the sentence every failure gives.
class SlidesConvertTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;
    // The PDF the fake converters hand over as their result. It is set in initTestCase, which Qt
    // Test runs before the data functions, so rows may use its path.
    QString twoPages;

    // A fresh deck of boxes (never picture-only), so each case has its own cache file.
    QString boxDeck(const QString& extension = QStringLiteral("pptx")) {
        PptxBuilder builder;
        builder.boxSlide(Qt::red).boxSlide(Qt::blue);
        return fixture.deck(builder, extension);
    }

    // Sets the program alone. Time limit, memory bound and cache room keep their defaults unless
    // the test changes them on the returned value.
    SlideTools office(const QString& script) {
        SlideTools tools;
        tools.soffice = script;
        return tools;
    }

  private slots:
    void initTestCase() {
        fixture.isolate();
        twoPages = fixture.path(QStringLiteral("two.pdf"));
        QVERIFY(SlideFixture::writePdf(twoPages, {Qt::red, Qt::blue}));
    }

    // Runs after every test function and data row, so success, failure and a stopped converter are
    // all held to leaving no work folder behind.
    void cleanup() { QCOMPARE(fixture.workFolders(), QStringList()); }

    // The extension is matched whatever its case.
    void pdfPassesThrough_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("pdf") << "a.pdf";
        QTest::newRow("PDF") << "b.PDF";
        QTest::newRow("Pdf") << "c.Pdf";
    }
    void pdfPassesThrough() {
        QFETCH(QString, name);
        const QUrl deck = QUrl::fromLocalFile(fixture.path(name));
        QVERIFY(QFile::copy(twoPages, deck.toLocalFile()));
        QCOMPARE(Slides::pdf(deck), deck);
        // Holds only while no earlier case has converted anything, since the cache folder is
        // shared by the whole run.
        QVERIFY(!QFileInfo::exists(fixture.cacheFolder()));
    }

    // Pins the exact file name, because any change to the key's text would orphan the entries
    // already in a cache.
    void cacheKey() {
        const QString file = fixture.write(QStringLiteral("keyed/talk.pptx"), QByteArray(512, 'k'));
        setModified(file, QDateTime(QDate(2024, 5, 18), QTime(9, 30, 12), Qt::UTC).toSecsSinceEpoch());
        // The key joins path, modification time in UTC and size in bytes with bars. Here 512 is
        // the length written above, and the time is the one just set. The name is the SHA-256 of
        // this text as 64 hex digits, plus .pdf.
        const QString key = file + QStringLiteral("|Optional(2024-05-18 09:30:12 +0000)|Optional(512)");
        const QString name =
            QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
        const QUrl expected = QUrl::fromLocalFile(QDir(fixture.cacheFolder()).filePath(name + QStringLiteral(".pdf")));
        QCOMPARE(Slides::cache(QUrl::fromLocalFile(file)), expected);
        // The folder must exist: the system resolves x/.. by walking through x, so without it the
        // roundabout path below would name no file. Both spellings must then lead to one entry.
        QVERIFY(QDir().mkpath(fixture.path(QStringLiteral("keyed/x"))));
        QCOMPARE(Slides::cache(QUrl::fromLocalFile(fixture.path(QStringLiteral("keyed/./x/../talk.pptx")))), expected);
        QVERIFY(!QFileInfo::exists(fixture.cacheFolder()));
        // For a deck that is not there, cache() throws with the file's name, while cachedFile()
        // answers with an empty optional.
        QCOMPARE(failure([&] { Slides::cache(QUrl::fromLocalFile(fixture.path(QStringLiteral("absent.pptx")))); }),
                 QStringLiteral("找不到幻灯片文件「absent.pptx」。"));
        QCOMPARE(Slides::cachedFile(QUrl::fromLocalFile(fixture.path(QStringLiteral("absent.pptx")))), std::nullopt);
    }

    void runsLibreOfficeOnACopy() {
        const QString deck = boxDeck(QStringLiteral("PPTX"));
        // In the script $6 is the output folder and $7 the deck's copy. The marker file appears
        // only if the copy is there and not empty and the folder exists at the time the converter
        // runs.
        const QString script = fixture.officeCopying(
            QStringLiteral("office-args"), twoPages,
            QStringLiteral("test -s \"$7\" && test -d \"$6\" && echo copied > '%1'").arg(fixture.path("copied")));
        const QUrl result = Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script));
        QCOMPARE(result, Slides::cache(QUrl::fromLocalFile(deck)));
        QCOMPARE(pages(result), 2);
        QVERIFY(QFileInfo::exists(fixture.path("copied")));

        const QStringList arguments = fixture.arguments(QStringLiteral("office-args"));
        QCOMPARE(arguments.size(), 7);
        // Counted from 0, so this is the script's $6.
        const QString work = arguments[5];
        QVERIFY(work.startsWith(fixture.path(QStringLiteral("tmp/talvik-orvane-"))));
        // Parsing the folder's name as a UUID and printing it again in upper case must give the
        // same name. Text that is no UUID parses to the null one and fails the comparison.
        QCOMPARE(QFileInfo(work).fileName(),
                 QUuid(QFileInfo(work).fileName()).toString(QUuid::WithoutBraces).toUpper());
        // The profile lies inside the work folder and goes away with it. The copy has a fixed base
        // name but keeps the deck's extension as written, here in capitals.
        QCOMPARE(arguments, QStringList({QStringLiteral("-env:UserInstallation=") +
                                             QUrl::fromLocalFile(work + QStringLiteral("/profile")).toString(),
                                         "--headless", "--convert-to", "pdf", "--outdir", work,
                                         work + QStringLiteral("/slides.PPTX")}));
        // A finished conversion leaves no partial file beside the cached one.
        QCOMPARE(fixture.cached().filter(QStringLiteral(".part")), QStringList());
    }

    void hitRunsNothingAndANewVersionConvertsAgain() {
        const QString deck = boxDeck();
        const QString script = fixture.officeCopying(QStringLiteral("office-hit"), twoPages);
        const QUrl first = Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script));
        QCOMPARE(Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script)), first);
        QCOMPARE(fixture.runs(QStringLiteral("office-hit")), 1);

        // 100 seconds ahead, so the time surely differs from the first one even if both
        // conversions fall within the same second. The new time gives a new key, and the old entry
        // stays in place.
        setModified(deck, QDateTime::currentSecsSinceEpoch() + 100);
        const QUrl second = Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script));
        QVERIFY(second != first);
        QCOMPARE(fixture.runs(QStringLiteral("office-hit")), 2);
        QVERIFY(QFileInfo::exists(first.toLocalFile()));
        QCOMPARE(pages(second), 2);
    }

    // Each body is a shell script run in place of LibreOffice, with $6 as its output folder; the
    // message is compared whole, spaces and line ends included.
    void failuresGiveTheirSentence_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        const QString noPages = fixture.write(QStringLiteral("none.pdf"), SlideFixture::handPdf({}));
        QTest::newRow("no output") << "exit 0" << failed;
        QTest::newRow("PDF without pages") << QStringLiteral("cp '%1' \"$6/slides.pdf\"").arg(noPages) << failed;
        QTest::newRow("not a PDF") << "echo text > \"$6/slides.pdf\"" << failed;
        // The exit code outweighs the output: a good PDF is not kept when the program reports
        // failure.
        QTest::newRow("exit 2 with a PDF")
            << QStringLiteral("cp '%1' \"$6/slides.pdf\"; exit 2").arg(twoPages) << failed;
        // 500 letters go to the error stream, and 180 of them are quoted after the joining space.
        QTest::newRow("error cut to 180")
            << "head -c 500 /dev/zero | tr '\\000' E >&2; exit 1" << failed + u' ' + QString(180, u'E');
        // The text's own two spaces follow the joining one, hence three in the expected message,
        // and its line end is kept.
        QTest::newRow("error not trimmed") << "printf '  坏了\\n' >&2; exit 1" << failed + QStringLiteral("   坏了\n");
        QTest::newRow("no error text") << "exit 1" << failed;
        // The bytes 0xFF 0xFE are not valid UTF-8, so nothing is quoted and no trailing space is
        // added.
        QTest::newRow("error not UTF-8") << "printf '\\377\\376' >&2; exit 1" << failed;
        // This error replaces the general sentence instead of being appended to it, as the user
        // can act on it in the system settings.
        QTest::newRow("automation refused")
            << "echo 'execution error: Not authorised to send Apple events to Keynote. (-1743)' >&2; exit 1"
            << QStringLiteral("请在系统设置的「隐私与安全性 → 自动化」允许TalvikOrvane使用 Keynote，或直接导入 PDF。");
        // The notice's line is dropped and the line after it is quoted, with its line end.
        QTest::newRow("java notice left out")
            << "echo 'Warning: failed to launch javaldx - java may not function correctly' >&2; "
               "echo 'Error: source file could not be loaded' >&2"
            << failed + QStringLiteral(" Error: source file could not be loaded\n");
    }
    void failuresGiveTheirSentence() {
        QFETCH(QString, body);
        QFETCH(QString, message);
        const QString deck = boxDeck();
        const QString script = fixture.script(QStringLiteral("office-fails"), body);
        QCOMPARE(failure([&] { Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script)); }), message);
        QVERIFY(!QFileInfo::exists(Slides::cache(QUrl::fromLocalFile(deck)).toLocalFile()));
    }

    // A path that does not exist, a bare name that PATH does not resolve and a file that cannot be
    // run all count as having no converter, which has a sentence of its own.
    void withoutAConverter_data() {
        QTest::addColumn<QString>("soffice");
        QTest::newRow("missing path") << fixture.path(QStringLiteral("nowhere/soffice"));
        QTest::newRow("not on PATH") << "talvik-no-such-office";
        QTest::newRow("not executable") << fixture.write(QStringLiteral("plain-file"), "#!/bin/sh\n");
    }
    void withoutAConverter() {
        QFETCH(QString, soffice);
        const QString deck = boxDeck();
        QCOMPARE(failure([&] { Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(soffice)); }),
                 QStringLiteral("导入 PPT 需要 Keynote 或 LibreOffice，也可以直接添加 PDF。"));
    }

    void emptyDecksAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("0-byte pptx") << "empty.pptx";
        QTest::newRow("0-byte ppt") << "empty.ppt";
        QTest::newRow("no slides") << "slideless.pptx";
    }
    void emptyDecksAreRefused() {
        QFETCH(QString, kind);
        QString deck = fixture.write(QStringLiteral("refused/") + kind, QByteArray());
        // This row needs a valid package with no slides in it, so the builder overwrites the
        // 0-byte file. The other rows keep the empty one.
        if (kind == QStringLiteral("slideless.pptx")) {
            PptxBuilder builder;
            QVERIFY(builder.write(deck));
        }
        const QString script = fixture.officeCopying(QStringLiteral("office-empty"), twoPages);
        QCOMPARE(failure([&] { Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script)); }), failed);
        // The script would have delivered a good PDF, so a count of 0 shows that the refusal came
        // before any converter was started.
        QCOMPARE(fixture.runs(QStringLiteral("office-empty")), 0);
        QVERIFY(!QFileInfo::exists(Slides::cache(QUrl::fromLocalFile(deck)).toLocalFile()));
    }

    void damagedCacheFileIsReplaced() {
        const QString deck = boxDeck();
        const QString cacheFile = Slides::cache(QUrl::fromLocalFile(deck)).toLocalFile();
        QFile whole(twoPages);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        // Plants the first 200 bytes of a good PDF under the deck's own cache name. The path is
        // made relative because fixture.write() is given paths below the fixture's folder.
        fixture.write(QDir(fixture.path(QString())).relativeFilePath(cacheFile), whole.readAll().left(200));
        QVERIFY(!Slides::opensWithPages(cacheFile));
        const QString script = fixture.officeCopying(QStringLiteral("office-repair"), twoPages);
        // The damaged entry must not count as a hit: the converter runs once and the whole PDF
        // lands at the same path.
        QCOMPARE(Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script)).toLocalFile(), cacheFile);
        QCOMPARE(pages(QUrl::fromLocalFile(cacheFile)), 2);
        QCOMPARE(fixture.runs(QStringLiteral("office-repair")), 1);
    }

    void pictureDeckNeedsNoConverter() {
        PptxBuilder builder;
        builder.pictureSlide(SlideFixture::picture(Qt::red)).pictureSlide(SlideFixture::picture(Qt::green));
        const QString deck = fixture.path(QStringLiteral("pictures.pptx"));
        QVERIFY(builder.write(deck));
        // The program path leads nowhere, so the two pages can only come from the deck's pictures.
        const QUrl result = Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(QStringLiteral("/nowhere")));
        QCOMPARE(pages(result), 2);
    }

    void hungConverterIsStoppedWithItsChildren() {
        const QString deck = boxDeck();
        // The script notes its child's pid and its own, then waits. Killing the script alone would
        // leave the sleep running for 600 s, so both must be gone.
        const QString script = fixture.script(QStringLiteral("office-hangs"),
                                              QStringLiteral("sleep 600 & echo $! > '%1'; echo $$ > '%2'; wait")
                                                  .arg(fixture.path("child"), fixture.path("self")));
        SlideTools tools = office(script);
        tools.officeSeconds = 1;
        QCOMPARE(failure([&] { Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, tools); }),
                 failed + QStringLiteral(" 转换超过 1 秒，已停止。"));
        // Shows that the script really started its child; otherwise the checks below would be
        // judging pid 0.
        QVERIFY(pidIn(fixture.path("child")) > 0);
        QVERIFY(gone(pidIn(fixture.path("child"))));
        QVERIFY(gone(pidIn(fixture.path("self"))));
    }

    void endingTheRunStopsConverters() {
        const QString deck = boxDeck();
        const QString script =
            fixture.script(QStringLiteral("office-quit"),
                           QStringLiteral("sleep 600 & echo $! > '%1'; wait").arg(fixture.path("quit-child")));
        // Declared outside the block, so the result can still be looked at after the conversions
        // object is destroyed.
        QFuture<PreparedSlides> running;
        QElapsedTimer stopping;
        {
            SlideConversions conversions(office(script));
            running = conversions.prepare(QUrl::fromLocalFile(deck));
            // Waits for the child's pid, so that the block ends in the middle of a conversion and
            // not before its start.
            QTRY_VERIFY_WITH_TIMEOUT(pidIn(fixture.path("quit-child")) > 0, 10000);
            stopping.start();
        }
        // The destructor has to stop the converter, not wait for it: the script alone would take
        // 600 s.
        QVERIFY(stopping.elapsed() < 3000);
        QVERIFY(running.isFinished());
        // Waiting on the finished future rethrows the exception stored in it.
        QCOMPARE(failure([&] { running.waitForFinished(); }), failed + QStringLiteral(" 转换已停止。"));
        QVERIFY(gone(pidIn(fixture.path("quit-child"))));
    }

    // A deck that is a FIFO, a device or a socket is refused before anything
    // opens it, with its kind's sentence. Waits for the preparation to end: a
    // FIFO that is read waits for a writer for ever.
    void specialFilesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("special");
        QTest::addColumn<QString>("sentence");
        // A PDF is opened where it lies and other decks are copied first, hence two sentences; the
        // one for copying names the file.
        const QString pdf = QStringLiteral("无法打开幻灯片。");
        const auto copy = [](const char* name) {
            return QStringLiteral("无法复制幻灯片文件「%1」（不是普通文件）。").arg(QLatin1String(name));
        };
        QTest::newRow("PDF FIFO") << "fifo.pdf" << "fifo" << pdf;
        QTest::newRow("PPT FIFO") << "fifo.ppt" << "fifo" << copy("fifo.ppt");
        QTest::newRow("PPTX FIFO") << "fifo.pptx" << "fifo" << copy("fifo.pptx");
        QTest::newRow("Keynote FIFO") << "fifo.key" << "fifo" << copy("fifo.key");
        QTest::newRow("PPTX device") << "device.pptx" << "device" << copy("device.pptx");
        QTest::newRow("PDF device") << "device.pdf" << "device" << pdf;
        QTest::newRow("PPTX socket") << "socket.pptx" << "socket" << copy("socket.pptx");
        QTest::newRow("PDF socket") << "socket.pdf" << "socket" << pdf;
    }
    void specialFilesAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, special);
        QFETCH(QString, sentence);
        const QString deck = fixture.path(name);
        // Clears a leftover of that name, as mkfifo, link and bind all fail on a path that exists.
        QFile::remove(deck);
        if (special == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(deck).constData(), 0644), 0);
        else if (special == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), deck));
        else
            QVERIFY(bindSocket(deck));
        const QString script = fixture.officeCopying(QStringLiteral("office-special"), twoPages);
        // Declared before the guard below: locals are destroyed in reverse order, so the FIFO is
        // released before this object's destructor has to end its work.
        SlideConversions conversions(office(script));
        // A reader still waiting on the FIFO when the test gives up is let go, so the pool can end.
        const auto release = qScopeGuard([&] { releaseFifo(deck); });
        QFuture<PreparedSlides> preparing = conversions.prepare(QUrl::fromLocalFile(deck));
        QTRY_VERIFY_WITH_TIMEOUT(preparing.isFinished(), 20000);
        QCOMPARE(failure([&] { preparing.waitForFinished(); }), sentence);
        QCOMPARE(fixture.runs(QStringLiteral("office-special")), 0);
    }

    // LibreOffice runs under a bound on its address space: a deck that would
    // inflate past it fails with the conversion's sentence. The stand-in asks
    // for 6 GiB, which the machine lends without the bound (untouched pages).
    void theConverterRunsUnderAMemoryBound() {
        const QString deck = boxDeck();
        const QString script = fixture.officeCopying(
            QStringLiteral("office-greedy"), twoPages,
            QStringLiteral("python3 -c 'bytearray(6 << 30)' 2>/dev/null || { echo 'out of memory' >&2; exit 1; }"));
        QCOMPARE(failure([&] { Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script)); }),
                 failed + QStringLiteral(" out of memory\n"));
        SlideTools roomy = office(script);
        // The cast comes before the shift because 16 << 30 does not fit in an int. With 16 GiB
        // allowed, the same 6 GiB request succeeds, and the deck that failed above converts.
        roomy.officeMemory = qint64(16) << 30;
        QCOMPARE(pages(Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, roomy)), 2);
    }

    // What a stopped LibreOffice leaves in its temporary folder goes with the
    // work folder: the program's TMPDIR lies inside it.
    void aStoppedConverterLeavesNoTemporaryFolder() {
        const QString deck = boxDeck();
        // The script reports its TMPDIR, litters it as a killed office would, and hangs until the
        // limit of 1 s stops it.
        const QString script = fixture.script(
            QStringLiteral("office-litters"),
            QStringLiteral("echo \"$TMPDIR\" > '%1'; mkdir \"${TMPDIR:-/tmp}/lu4242abc.tmp\"; sleep 600 & wait")
                .arg(fixture.path("tmpdir")));
        SlideTools tools = office(script);
        tools.officeSeconds = 1;
        QCOMPARE(failure([&] { Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, tools); }),
                 failed + QStringLiteral(" 转换超过 1 秒，已停止。"));
        QFile told(fixture.path("tmpdir"));
        QVERIFY(told.open(QIODevice::ReadOnly));
        const QString temporary = QString::fromUtf8(told.readAll()).trimmed();
        // The folder must lie below the fixture's tmp and itself be called tmp, which rules out
        // the shared /tmp.
        QVERIFY2(temporary.startsWith(fixture.path("tmp") + u'/') && temporary.endsWith(QLatin1String("/tmp")),
                 qPrintable(temporary));
        QVERIFY(!QFileInfo::exists(temporary));
        // Searches the whole tree as well, in case the litter landed outside the folder reported.
        QDirIterator left(fixture.path("tmp"), {QStringLiteral("lu*.tmp")}, QDir::Dirs, QDirIterator::Subdirectories);
        QVERIFY(!left.hasNext());
    }

    // The cache's bound: a conversion makes room by removing the least
    // recently used entry of a deck the library does not hold, and is refused
    // with the bound's sentence when the library's own decks fill it.
    void conversionsMakeRoomOrAreRefused() {
        const QString script = fixture.officeCopying(QStringLiteral("office-room"), twoPages);
        // Every entry here is a copy of this one PDF, so its charge is the charge of each.
        const qint64 entry = SlideCacheRoom::charged(twoPages);
        QVERIFY(QDir(fixture.cacheFolder()).removeRecursively());  // room for two entries and a half, from empty
        // Multiplied before dividing, to keep the half. With a charge of 4096 the bound is 10240:
        // two entries take 8192 and fit, three would take 12288 and do not.
        auto room = std::make_shared<SlideCacheRoom>(Slides::cachedFile, entry * 5 / 2);
        SlideTools tools = office(script);
        tools.cacheRoom = room;
        const QUrl kept = QUrl::fromLocalFile(boxDeck());
        const QUrl dropped = QUrl::fromLocalFile(boxDeck());
        const QUrl added = QUrl::fromLocalFile(boxDeck());
        // Must come before the conversions. The deck left out is the one whose entry may be
        // removed when the third conversion needs room.
        room->keep({kept, added});
        const QString keptFile = Slides::pdf(kept, std::nullopt, tools).toLocalFile();
        const QString droppedFile = Slides::pdf(dropped, std::nullopt, tools).toLocalFile();
        const QString addedFile = Slides::pdf(added, std::nullopt, tools).toLocalFile();
        QVERIFY(QFileInfo::exists(keptFile) && QFileInfo::exists(addedFile));
        QVERIFY(!QFileInfo::exists(droppedFile));

        // Both entries left belong to decks that are held, so nothing can be removed and a fourth
        // deck is turned away without harm to them.
        const QUrl refused = QUrl::fromLocalFile(boxDeck());
        QCOMPARE(failure([&] { Slides::pdf(refused, std::nullopt, tools); }), room->full());
        QVERIFY(room->full().contains(QStringLiteral("上限")));
        QVERIFY(!QFileInfo::exists(Slides::cache(refused).toLocalFile()));
        QVERIFY(QFileInfo::exists(keptFile) && QFileInfo::exists(addedFile));
    }

    // The box gives the page's size in points. 960 by 540 is drawn at 4 times its size and 1920 by
    // 1080 at 2 times, both ending at 3840 by 2160. An invalid QSize stands for no image.
    void pageSizes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("image");
        QTest::newRow("16:9") << "0 0 960 540" << 0 << QSize(3840, 2160);
        QTest::newRow("4:3 capped at 4") << "0 0 720 540" << 0 << QSize(2880, 2160);
        QTest::newRow("large") << "0 0 1920 1080" << 0 << QSize(3840, 2160);
        QTest::newRow("past the end") << "0 0 960 540" << 1 << QSize();
        QTest::newRow("negative") << "0 0 960 540" << -1 << QSize();
    }
    void pageSizes() {
        QFETCH(QString, box);
        QFETCH(int, index);
        QFETCH(QSize, image);
        // One box makes one page, so index 0 is the sole valid one and 1 is already past the end.
        const QString file = fixture.write(QStringLiteral("page.pdf"), SlideFixture::handPdf({box}));
        QPdfDocument document;
        QCOMPARE(document.load(file), QPdfDocument::Error::None);
        const std::optional<QImage> drawn = Slides::page(document, index);
        QCOMPARE(drawn.has_value(), image.isValid());
        if (!drawn) return;
        QCOMPARE(drawn->size(), image);
        QCOMPARE(drawn->pixelColor(10, 10), QColor(Qt::white));  // no background: white, not transparent
    }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(SlidesConvertTest)
#include "tst_slides_convert.moc"
