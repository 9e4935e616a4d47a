#include "SlideFixture.h"
#include "base/ShowError.h"
#include "slides/Slides.h"

#include <QPdfDocument>
#include <QProcess>

namespace {

// A small Keynote deck LibreOffice imports: one slide of 1000 x 400 points with a text box, in the
// XML form Keynote wrote before its current format.
// Plain literals: moc loses its way in a raw string holding a quote before "//".
const QByteArray keynoteIndex =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<key:presentation xmlns:key=\"http://developer.apple.com/namespaces/keynote2\"\n"
    "    xmlns:sf=\"http://developer.apple.com/namespaces/sf\" "
    "xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\"\n"
    "    key:version=\"92008102400\">\n"
    "<key:size sfa:w=\"1000\" sfa:h=\"400\"/>\n"
    "<key:slide-list><key:slide key:id=\"s1\"><key:page><sf:layers><sf:layer><sf:drawables><sf:shape>\n"
    "<sf:geometry><sf:naturalSize sfa:w=\"600\" sfa:h=\"100\"/><sf:position sfa:x=\"100\" "
    "sfa:y=\"100\"/></sf:geometry>\n"
    "<sf:text><sf:text-storage><sf:text-body><sf:p>Talvik Keynote</sf:p></sf:text-body></sf:text-storage></sf:text>\n"
    "</sf:shape></sf:drawables></sf:layer></sf:layers></key:page></key:slide></key:slide-list>\n"
    "</key:presentation>";

}  // namespace

// Keynote decks through the real LibreOffice: the single-file form as it is, a bundle (a folder)
// zipped first, and a deck LibreOffice cannot read refused with the conversion's sentence.
class KeynoteDecksTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;

    // A bundle folder holding the deck's index, and the single file zipped from it.
    QString bundle(const QString& name) {
        const QString folder = fixture.path(name);
        if (!QDir().mkpath(folder)) return {};
        QFile index(QDir(folder).filePath(QStringLiteral("index.apxl")));
        if (!index.open(QIODevice::WriteOnly) || index.write(keynoteIndex) != keynoteIndex.size()) return {};
        return folder;
    }
    QString singleFile(const QString& name) {
        const QString folder = bundle(name + QStringLiteral(".parts"));
        const QString deck = fixture.path(name);
        QProcess zip;
        zip.setWorkingDirectory(folder);
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), deck, QStringLiteral("index.apxl")});
        return zip.waitForFinished(60000) && zip.exitCode() == 0 ? deck : QString();
    }

    static QString refusal(const QString& deck) {
        try {
            Slides::pdf(QUrl::fromLocalFile(deck));
        } catch (const ShowError& error) {
            return error.message();
        }
        return {};
    }

  private slots:
    void initTestCase() {
        fixture.isolate();
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) QSKIP("LibreOffice is not installed");
    }

    void cleanup() { QCOMPARE(fixture.workFolders(), QStringList()); }

    void keynoteDecksBecomeTheirPdf_data() {
        QTest::addColumn<bool>("asBundle");
        QTest::newRow("single file") << false;
        QTest::newRow("bundle folder") << true;
    }
    void keynoteDecksBecomeTheirPdf() {
        QFETCH(bool, asBundle);
        const QString name = asBundle ? QStringLiteral("bundle.key") : QStringLiteral("single.key");
        const QString deck = asBundle ? bundle(name) : singleFile(name);
        QVERIFY(!deck.isEmpty());
        const QUrl pdf = Slides::pdf(QUrl::fromLocalFile(deck));
        QCOMPARE(pdf, Slides::cache(QUrl::fromLocalFile(deck)));
        QPdfDocument document;
        QCOMPARE(document.load(pdf.toLocalFile()), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
        // The deck's own page size, which no empty presentation has: LibreOffice read the deck.
        const QSizeF page = document.pagePointSize(0);
        QVERIFY2(std::abs(page.width() - 1000) < 1 && std::abs(page.height() - 400) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
        if (asBundle) QCOMPARE(QDir(deck).entryList(QDir::Files), QStringList{QStringLiteral("index.apxl")});
    }

    void unreadableDecksAreRefused_data() {
        QTest::addColumn<bool>("asBundle");
        QTest::newRow("single file") << false;
        QTest::newRow("bundle folder") << true;
    }
    void unreadableDecksAreRefused() {
        QFETCH(bool, asBundle);
        const QString deck =
            fixture.path(asBundle ? QStringLiteral("broken-bundle.key") : QStringLiteral("broken.key"));
        if (asBundle) {
            QVERIFY(QDir().mkpath(deck));
            fixture.write(QStringLiteral("broken-bundle.key/index.apxl"), "not a deck");
        } else {
            fixture.write(QStringLiteral("broken.key"), "not a deck");
        }
        const QString message = refusal(deck);
        QVERIFY2(message.startsWith(Slides::conversionFailed), qPrintable(message));
        QVERIFY(!QFileInfo::exists(Slides::cache(QUrl::fromLocalFile(deck)).toLocalFile()));
    }

    // An empty bundle gives zip nothing to pack: refused with a sentence that says what to do.
    void anEmptyBundleIsRefused() {
        const QString deck = fixture.path(QStringLiteral("empty.key"));
        QVERIFY(QDir().mkpath(deck));
        QCOMPARE(refusal(deck), QStringLiteral("无法读取 Keynote 文稿「empty.key」，可在 Keynote 中导出 PDF 后添加。"));
    }
};

QTEST_GUILESS_MAIN(KeynoteDecksTest)
#include "tst_keynote_decks.moc"
