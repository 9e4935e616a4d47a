#include "PptxBuilder.h"
#include "SlideFixture.h"
#include "base/ShowError.h"
#include "slides/SlideConversions.h"
#include "slides/Slides.h"

#include <QCryptographicHash>
#include <QPdfDocument>

#include <utime.h>

namespace {

const QString failed = QStringLiteral("幻灯片转换失败。可在 Keynote 中导出 PDF 后添加。");


void setModified(const QString& file, qint64 unixSeconds) {
    const utimbuf times{time_t(unixSeconds), time_t(unixSeconds)};
    QCOMPARE(::utime(QFile::encodeName(file).constData(), &times), 0);
}

int pages(const QUrl& pdf) {
    QPdfDocument document;
    return document.load(pdf.toLocalFile()) == QPdfDocument::Error::None ? document.pageCount() : -1;
}

qint64 pidIn(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll().trimmed().toLongLong() : 0;
}

bool gone(qint64 pid) {
    QDeadlineTimer limit(5000);
    while (SlideFixture::alive(pid) && !limit.hasExpired()) QThread::msleep(20);
    return !SlideFixture::alive(pid);
}

}  // namespace

// Decks through the slide cache with converters faked by scripts: what is
// run, what is kept, and the sentence every failure gives.
class SlidesConvertTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;
    QString twoPages;

    // A fresh deck of boxes (never picture-only), so each case has its own cache file.
    QString boxDeck(const QString& extension = QStringLiteral("pptx")) {
        PptxBuilder builder;
        builder.boxSlide(Qt::red).boxSlide(Qt::blue);
        return fixture.deck(builder, extension);
    }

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

    void cleanup() { QCOMPARE(fixture.workFolders(), QStringList()); }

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
        QVERIFY(!QFileInfo::exists(fixture.cacheFolder()));
    }

    void cacheKey() {
        const QString file = fixture.write(QStringLiteral("keyed/talk.pptx"), QByteArray(512, 'k'));
        setModified(file, QDateTime(QDate(2024, 5, 18), QTime(9, 30, 12), Qt::UTC).toSecsSinceEpoch());
        const QString key = file + QStringLiteral("|Optional(2024-05-18 09:30:12 +0000)|Optional(512)");
        const QString name =
            QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
        const QUrl expected = QUrl::fromLocalFile(QDir(fixture.cacheFolder()).filePath(name + QStringLiteral(".pdf")));
        QCOMPARE(Slides::cache(QUrl::fromLocalFile(file)), expected);
        QVERIFY(QDir().mkpath(fixture.path(QStringLiteral("keyed/x"))));
        QCOMPARE(Slides::cache(QUrl::fromLocalFile(fixture.path(QStringLiteral("keyed/./x/../talk.pptx")))), expected);
        QVERIFY(!QFileInfo::exists(fixture.cacheFolder()));
        QCOMPARE(failure([&] { Slides::cache(QUrl::fromLocalFile(fixture.path(QStringLiteral("absent.pptx")))); }),
                 QStringLiteral("找不到幻灯片文件「absent.pptx」。"));
        QCOMPARE(Slides::cachedFile(QUrl::fromLocalFile(fixture.path(QStringLiteral("absent.pptx")))), std::nullopt);
    }

    void runsLibreOfficeOnACopy() {
        const QString deck = boxDeck(QStringLiteral("PPTX"));
        const QString script = fixture.officeCopying(
            QStringLiteral("office-args"), twoPages,
            QStringLiteral("test -s \"$7\" && test -d \"$6\" && echo copied > '%1'").arg(fixture.path("copied")));
        const QUrl result = Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script));
        QCOMPARE(result, Slides::cache(QUrl::fromLocalFile(deck)));
        QCOMPARE(pages(result), 2);
        QVERIFY(QFileInfo::exists(fixture.path("copied")));

        const QStringList arguments = fixture.arguments(QStringLiteral("office-args"));
        QCOMPARE(arguments.size(), 7);
        const QString work = arguments[5];
        QVERIFY(work.startsWith(fixture.path(QStringLiteral("tmp/talvik-orvane-"))));
        QCOMPARE(QFileInfo(work).fileName(),
                 QUuid(QFileInfo(work).fileName()).toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(arguments, QStringList({QStringLiteral("-env:UserInstallation=") +
                                             QUrl::fromLocalFile(work + QStringLiteral("/profile")).toString(),
                                         "--headless", "--convert-to", "pdf", "--outdir", work,
                                         work + QStringLiteral("/slides.PPTX")}));
        QCOMPARE(fixture.cached().filter(QStringLiteral(".part")), QStringList());
    }

    void hitRunsNothingAndANewVersionConvertsAgain() {
        const QString deck = boxDeck();
        const QString script = fixture.officeCopying(QStringLiteral("office-hit"), twoPages);
        const QUrl first = Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script));
        QCOMPARE(Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script)), first);
        QCOMPARE(fixture.runs(QStringLiteral("office-hit")), 1);

        setModified(deck, QDateTime::currentSecsSinceEpoch() + 100);
        const QUrl second = Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script));
        QVERIFY(second != first);
        QCOMPARE(fixture.runs(QStringLiteral("office-hit")), 2);
        QVERIFY(QFileInfo::exists(first.toLocalFile()));
        QCOMPARE(pages(second), 2);
    }

    void failuresGiveTheirSentence_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        const QString noPages = fixture.write(QStringLiteral("none.pdf"), SlideFixture::handPdf({}));
        QTest::newRow("no output") << "exit 0" << failed;
        QTest::newRow("PDF without pages") << QStringLiteral("cp '%1' \"$6/slides.pdf\"").arg(noPages) << failed;
        QTest::newRow("not a PDF") << "echo text > \"$6/slides.pdf\"" << failed;
        QTest::newRow("exit 2 with a PDF")
            << QStringLiteral("cp '%1' \"$6/slides.pdf\"; exit 2").arg(twoPages) << failed;
        QTest::newRow("error cut to 180")
            << "head -c 500 /dev/zero | tr '\\000' E >&2; exit 1" << failed + u' ' + QString(180, u'E');
        QTest::newRow("error not trimmed") << "printf '  坏了\\n' >&2; exit 1" << failed + QStringLiteral("   坏了\n");
        QTest::newRow("no error text") << "exit 1" << failed;
        QTest::newRow("error not UTF-8") << "printf '\\377\\376' >&2; exit 1" << failed;
        QTest::newRow("automation refused")
            << "echo 'execution error: Not authorised to send Apple events to Keynote. (-1743)' >&2; exit 1"
            << QStringLiteral("请在系统设置的「隐私与安全性 → 自动化」允许TalvikOrvane使用 Keynote，或直接导入 PDF。");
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
        if (kind == QStringLiteral("slideless.pptx")) {
            PptxBuilder builder;
            QVERIFY(builder.write(deck));
        }
        const QString script = fixture.officeCopying(QStringLiteral("office-empty"), twoPages);
        QCOMPARE(failure([&] { Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script)); }), failed);
        QCOMPARE(fixture.runs(QStringLiteral("office-empty")), 0);
        QVERIFY(!QFileInfo::exists(Slides::cache(QUrl::fromLocalFile(deck)).toLocalFile()));
    }

    void damagedCacheFileIsReplaced() {
        const QString deck = boxDeck();
        const QString cacheFile = Slides::cache(QUrl::fromLocalFile(deck)).toLocalFile();
        QFile whole(twoPages);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        fixture.write(QDir(fixture.path(QString())).relativeFilePath(cacheFile), whole.readAll().left(200));
        QVERIFY(!Slides::opensWithPages(cacheFile));
        const QString script = fixture.officeCopying(QStringLiteral("office-repair"), twoPages);
        QCOMPARE(Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(script)).toLocalFile(), cacheFile);
        QCOMPARE(pages(QUrl::fromLocalFile(cacheFile)), 2);
        QCOMPARE(fixture.runs(QStringLiteral("office-repair")), 1);
    }

    void pictureDeckNeedsNoConverter() {
        PptxBuilder builder;
        builder.pictureSlide(SlideFixture::picture(Qt::red)).pictureSlide(SlideFixture::picture(Qt::green));
        const QString deck = fixture.path(QStringLiteral("pictures.pptx"));
        QVERIFY(builder.write(deck));
        const QUrl result = Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, office(QStringLiteral("/nowhere")));
        QCOMPARE(pages(result), 2);
    }

    void hungConverterIsStoppedWithItsChildren() {
        const QString deck = boxDeck();
        const QString script = fixture.script(QStringLiteral("office-hangs"),
                                              QStringLiteral("sleep 600 & echo $! > '%1'; echo $$ > '%2'; wait")
                                                  .arg(fixture.path("child"), fixture.path("self")));
        SlideTools tools = office(script);
        tools.officeSeconds = 1;
        QCOMPARE(failure([&] { Slides::pdf(QUrl::fromLocalFile(deck), std::nullopt, tools); }),
                 failed + QStringLiteral(" 转换超过 1 秒，已停止。"));
        QVERIFY(pidIn(fixture.path("child")) > 0);
        QVERIFY(gone(pidIn(fixture.path("child"))));
        QVERIFY(gone(pidIn(fixture.path("self"))));
    }

    void endingTheRunStopsConverters() {
        const QString deck = boxDeck();
        const QString script =
            fixture.script(QStringLiteral("office-quit"),
                           QStringLiteral("sleep 600 & echo $! > '%1'; wait").arg(fixture.path("quit-child")));
        QFuture<PreparedSlides> running;
        QElapsedTimer stopping;
        {
            SlideConversions conversions(office(script));
            running = conversions.prepare(QUrl::fromLocalFile(deck));
            QTRY_VERIFY_WITH_TIMEOUT(pidIn(fixture.path("quit-child")) > 0, 10000);
            stopping.start();
        }
        QVERIFY(stopping.elapsed() < 3000);
        QVERIFY(running.isFinished());
        QCOMPARE(failure([&] { running.waitForFinished(); }), failed + QStringLiteral(" 转换已停止。"));
        QVERIFY(gone(pidIn(fixture.path("quit-child"))));
    }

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

QTEST_GUILESS_MAIN(SlidesConvertTest)
#include "tst_slides_convert.moc"
