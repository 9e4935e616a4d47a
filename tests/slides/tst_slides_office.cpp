/*
 * Converts generated decks with the soffice found on the machine and checks the result by page
 * count, by the colour of single pixels and by the error text. Decks are written into the
 * fixture's folder and converted with the default tools, and the cached PDF is then loaded and
 * drawn. All of it is skipped where LibreOffice is missing.
 */
#include "PptxBuilder.h"
#include "SlideFixture.h"
#include "base/ShowError.h"
#include "slides/Slides.h"

#include <QPdfDocument>

// A few decks through the real LibreOffice, each with its own profile.
class SlidesOfficeTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;

    // Allows each channel to be off by up to 15, as drawing may shift colours slightly: a red of
    // 220 matches 205 to 235.
    static bool near(QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 16 && std::abs(a.green() - b.green()) < 16 &&
               std::abs(a.blue() - b.blue()) < 16;
    }

  private slots:
    void initTestCase() {
        fixture.isolate();
        // A skip in initTestCase skips every test function of the class.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) QSKIP("LibreOffice is not installed");
    }

    void cleanup() { QCOMPARE(fixture.workFolders(), QStringList()); }

    void shapesLandInPlace() {
        PptxBuilder builder;
        // Boxes are given as fractions of the slide: the top left quarter, the bottom right
        // quarter, and a full-height band from 0.25 to 0.75 of the width.
        builder.boxSlide(QColor(220, 20, 20), QRectF(0, 0, 0.5, 0.5))
            .boxSlide(QColor(20, 180, 40), QRectF(0.5, 0.5, 0.5, 0.5))
            .boxSlide(QColor(30, 40, 220), QRectF(0.25, 0, 0.5, 1));
        const QString deck = fixture.path(QStringLiteral("shapes.pptx"));
        QVERIFY(builder.write(deck));
        const QUrl pdf = Slides::pdf(QUrl::fromLocalFile(deck));
        QCOMPARE(pdf, Slides::cache(QUrl::fromLocalFile(deck)));
        QPdfDocument document;
        QCOMPARE(document.load(pdf.toLocalFile()), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 3);
        // The optional is dereferenced unchecked, which relies on the page count compared just
        // above.
        const QImage first = *Slides::page(document, 0);
        QVERIFY(near(first.pixelColor(first.width() / 4, first.height() / 4), QColor(220, 20, 20)));
        QVERIFY(near(first.pixelColor(first.width() * 3 / 4, first.height() * 3 / 4), Qt::white));
        const QImage second = *Slides::page(document, 1);
        QVERIFY(near(second.pixelColor(second.width() * 3 / 4, second.height() * 3 / 4), QColor(20, 180, 40)));
        const QImage third = *Slides::page(document, 2);
        QVERIFY(near(third.pixelColor(third.width() / 2, third.height() / 2), QColor(30, 40, 220)));
        // A tenth of the width lies left of the band, which starts at a quarter, so the page's
        // white must show.
        QVERIFY(near(third.pixelColor(third.width() / 10, third.height() / 2), Qt::white));
    }

    void hiddenSlidesAreLeftOut() {
        PptxBuilder builder;
        // The last argument hides the second slide, so three slides must give two pages.
        builder.boxSlide(Qt::red).boxSlide(Qt::green, QRectF(0.25, 0.25, 0.5, 0.5), true).boxSlide(Qt::blue);
        const QString deck = fixture.path(QStringLiteral("hidden.pptx"));
        QVERIFY(builder.write(deck));
        QPdfDocument document;
        QCOMPARE(document.load(Slides::pdf(QUrl::fromLocalFile(deck)).toLocalFile()), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 2);
    }

    void truncatedDeckQuotesLibreOffice() {
        PptxBuilder builder;
        builder.boxSlide(Qt::red).boxSlide(Qt::blue);
        const QString deck = fixture.path(QStringLiteral("truncated.pptx"));
        QVERIFY(builder.write(deck));
        // A pptx is a zip archive with its directory at the end, so cutting off the second half
        // leaves a file that cannot be read as one.
        QVERIFY(QFile(deck).resize(QFileInfo(deck).size() / 2));
        // Stays empty if nothing is thrown, and the first check below then fails.
        QString message;
        try {
            Slides::pdf(QUrl::fromLocalFile(deck));
        } catch (const ShowError& error) {
            message = error.message();
        }
        QVERIFY2(message.startsWith(QStringLiteral("幻灯片转换失败。可在 Keynote 中导出 PDF 后添加。 ")),
                 qPrintable(message));
        // Trimmed because the quoted text may end with a line break.
        QVERIFY2(message.trimmed().endsWith(QStringLiteral("Error: source file could not be loaded")),
                 qPrintable(message));
        QVERIFY(!message.contains(QStringLiteral("javaldx")));
        QVERIFY(!QFileInfo::exists(Slides::cache(QUrl::fromLocalFile(deck)).toLocalFile()));
    }
};

QTEST_GUILESS_MAIN(SlidesOfficeTest)
#include "tst_slides_office.moc"
