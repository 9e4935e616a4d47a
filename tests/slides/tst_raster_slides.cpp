/*
 * Writes decks with PptxBuilder, hands them to RasterSlides::render and checks whether it answered
 * with a PDF or declined. Three tests run over tables: file names, slide sizes, and single edits
 * to a two-slide deck that is otherwise accepted. The size test also loads the finished PDF and
 * samples pixel colours through Slides::page, while the last test looks at which zip parts were
 * read. All tests share one fixture, and the rows of the size and edit tables reuse the same file
 * names, so those rows must run one after another.
 */
#include "PptxBuilder.h"
#include "SlideFixture.h"
#include "slides/RasterSlides.h"
#include "slides/Slides.h"

#include <QPdfDocument>
#include <QtEndian>

namespace {

// Rows that edit this part leave slide 1 a plain picture, so their refusals show that one unfit
// slide is enough to refuse the whole deck.
const QString slide2 = QStringLiteral("ppt/slides/slide2.xml");

// The CRC-32 that PNG demands, computed bit by bit without a table. The register starts as all
// ones and is inverted at the end; without either step a decoder would reject the chunk. For the
// four bytes "IEND" the result is 0xAE426082.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // Subtracting the low bit from zero gives a mask: 0 keeps the shifted value as it is, 1
        // becomes 0xFFFFFFFF and lets the polynomial through. This replaces a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Lays out one PNG chunk: big-endian length, four-letter type, data, CRC. The length counts the
// data alone, while the CRC covers type and data but not the length.
QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian(quint32(data.size()), out.data());
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(type + data), crc.data());
    return out + type + data + crc;
}

// A black 8-bit grey PNG: small as a file, tens of megapixels decoded.
QByteArray giantPng(QSize size) {
    // The bytes left at zero after the first ten also have a meaning: deflate compression, the
    // standard filter method and no interlacing.
    QByteArray header(13, '\0');
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header[8] = 8;  // bit depth
    header[9] = 0;  // greyscale
    // Each row starts with a filter byte, here 0 for unfiltered, hence the 1 + width. For 10000 ×
    // 6000 that makes 6000 × 10001 = 60,006,000 zero bytes before compression. The cast comes
    // first so that the product is computed in qsizetype.
    const QByteArray rows(qsizetype(size.height()) * (1 + size.width()), '\0');
    // qCompress puts its own four-byte length before the zlib stream. IDAT must hold the bare
    // stream, so those four bytes are cut off.
    const QByteArray zlib = qCompress(rows, 9).mid(4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) + chunk("IEND", {});
}

QColor centre(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Compares channel by channel, since lossy pictures and page rendering shift colours a little. A
// red of 200 matches 211 but not 212; alpha is not looked at.
bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

}  // namespace

// Decks made of full-slide pictures become their pictures without an office
// program; anything else in the deck sends it to the converter.
class RasterSlidesTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;

    // Returns the full path of the written deck, or an empty string if writing failed.
    QString pictureDeck(const QString& name, PptxBuilder& builder) {
        const QString file = fixture.path(name);
        return builder.write(file) ? file : QString();
    }

  private slots:
    void initTestCase() { fixture.isolate(); }

    void onlyPptx_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("ppt") << "deck.ppt";
        QTest::newRow("key") << "deck.key";
        QTest::newRow("capital PPTX") << "deck.PPTX";
    }
    // The deck has the same contents in each row, so the suffix alone decides. Only "deck.PPTX" is
    // expected to render, which also shows that capitals in the suffix are accepted.
    void onlyPptx() {
        QFETCH(QString, name);
        PptxBuilder builder;
        builder.pictureSlide(SlideFixture::picture(Qt::red));
        const QString file = pictureDeck(name, builder);
        const bool rendered = RasterSlides::render(QUrl::fromLocalFile(file),
                                                   QUrl::fromLocalFile(fixture.path(name + QStringLiteral(".pdf"))));
        QCOMPARE(rendered, name.endsWith(QStringLiteral("PPTX")));
    }

    // Both pages are 960 points wide and the height follows the slide's proportions: 960 × 6858000
    // / 9144000 = 720. A plain conversion at 12700 units per point would give 720 × 540 for the
    // 4:3 row instead.
    void pagesTakeTheSlideShape_data() {
        QTest::addColumn<qint64>("cx");
        QTest::addColumn<qint64>("cy");
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("16:9") << qint64(12192000) << qint64(6858000) << QSizeF(960, 540);
        QTest::newRow("4:3") << qint64(9144000) << qint64(6858000) << QSizeF(960, 720);
    }
    void pagesTakeTheSlideShape() {
        QFETCH(qint64, cx);
        QFETCH(qint64, cy);
        QFETCH(QSizeF, page);
        PptxBuilder builder(cx, cy);
        builder.pictureSlide(SlideFixture::picture(QColor(200, 30, 40)))
            .pictureSlide(SlideFixture::picture(QColor(20, 60, 210)));
        const QString deck = pictureDeck(QStringLiteral("shape.pptx"), builder);
        const QString pdf = fixture.path(QStringLiteral("shape.pdf"));
        QVERIFY(RasterSlides::render(QUrl::fromLocalFile(deck), QUrl::fromLocalFile(pdf)));
        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 2);
        // toSize rounds to whole points, so a small fraction in the stored page size does not fail
        // the test.
        QCOMPARE(document.pagePointSize(0).toSize(), page.toSize());
        const QImage first = *Slides::page(document, 0);
        QVERIFY(near(centre(first), QColor(200, 30, 40)));
        QVERIFY(near(first.pixelColor(2, 2), QColor(200, 30, 40)));  // stretched over the whole page
        QVERIFY(near(centre(*Slides::page(document, 1)), QColor(20, 60, 210)));
    }

    // Each row replaces `from` with `to` in one part, swaps the second picture, or does neither.
    // An empty `from` means no text edit and an empty `picture` keeps the one the builder made.
    void onlyWholeUntouchedPictures_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<bool>("rendered");
        const QByteArray same;
        QTest::newRow("picture-only") << slide2 << ""
                                      << "" << same << true;
        // The PNG bytes go into a part still named image2.jpeg, so this row passes only if the
        // file extension is not taken as the picture's format.
        QTest::newRow("opaque PNG") << slide2 << ""
                                    << "" << SlideFixture::picture(Qt::green, QSize(64, 36), "PNG") << true;
        QTest::newRow("PNG with alpha") << slide2 << ""
                                        << ""
                                        << SlideFixture::picture(Qt::green, QSize(64, 36), "PNG", QImage::Format_ARGB32)
                                        << false;
        // Refused although nothing is turned: the mere presence of the attribute counts. The zero
        // crop below is judged by its values instead and is accepted.
        QTest::newRow("zero rotation") << slide2 << "<a:xfrm>"
                                       << "<a:xfrm rot=\"0\">" << same << false;
        QTest::newRow("cropped") << slide2 << "<a:stretch>"
                                 << "<a:srcRect l=\"100\"/><a:stretch>" << same << false;
        QTest::newRow("zero crop") << slide2 << "<a:stretch>"
                                   << "<a:srcRect l=\"0\" t=\"0\"/><a:stretch>" << same << true;
        QTest::newRow("outline") << slide2 << "</p:spPr></p:pic>"
                                 << "<a:ln w=\"12700\"/></p:spPr></p:pic>" << same << false;
        QTest::newRow("effects") << slide2 << "</p:spPr></p:pic>"
                                 << "<a:effectLst/></p:spPr></p:pic>" << same << false;
        QTest::newRow("rounded") << slide2 << "prst=\"rect\""
                                 << "prst=\"roundRect\"" << same << false;
        QTest::newRow("geometry without prst") << slide2 << "<a:prstGeom prst=\"rect\">"
                                               << "<a:prstGeom>" << same << false;
        QTest::newRow("blip effect") << slide2 << "<a:blip r:embed=\"rId2\"/>"
                                     << "<a:blip r:embed=\"rId2\"><a:grayscl/></a:blip>" << same << false;
        QTest::newRow("text box") << slide2 << "</p:pic>"
                                  << "</p:pic><p:sp><p:nvSpPr><p:cNvPr id=\"3\" name=\"T\"/><p:cNvSpPr txBox=\"1\"/>"
                                     "<p:nvPr/></p:nvSpPr><p:spPr/></p:sp>"
                                  << same << false;
        QTest::newRow("two pictures") << slide2 << "<p:pic>"
                                      << "<p:pic><p:nvPicPr/></p:pic><p:pic>" << same << false;
        // The placement must match the slide exactly. Being off by a single unit, in position here
        // or in size in the next row, is enough for a refusal.
        QTest::newRow("offset by one") << slide2 << "<a:off x=\"0\""
                                       << "<a:off x=\"1\"" << same << false;
        QTest::newRow("one unit smaller") << slide2 << "<a:ext cx=\"12192000\""
                                          << "<a:ext cx=\"12191999\"" << same << false;
        // Sizes are compared as numbers, not as text, so 12192000.0 equals 12192000.
        QTest::newRow("size written as decimals") << slide2 << "<a:ext cx=\"12192000\""
                                                  << "<a:ext cx=\"12192000.0\"" << same << true;
        QTest::newRow("external picture") << "ppt/slides/_rels/slide2.xml.rels"
                                          << "Target=\"../media/image2.jpeg\""
                                          << "Target=\"../media/image2.jpeg\" TargetMode=\"External\"" << same << false;
        QTest::newRow("slide width 0") << "ppt/presentation.xml"
                                       << "<p:sldSz cx=\"12192000\""
                                       << "<p:sldSz cx=\"0\"" << same << false;
        QTest::newRow("slide height no number") << "ppt/presentation.xml"
                                                << "cy=\"6858000\"/><p:notesSz"
                                                << "cy=\"tall\"/><p:notesSz" << same << false;
        QTest::newRow("no slides") << "ppt/presentation.xml"
                                   << "<p:sldId id=\"256\" r:id=\"rId3\"/><p:sldId id=\"257\" r:id=\"rId4\"/>"
                                   << "" << same << false;
        // Within the read limit, but gigantic decoded: refused before decoding.
        QTest::newRow("giant picture") << slide2 << ""
                                       << "" << giantPng(QSize(10000, 6000)) << false;
    }
    void onlyWholeUntouchedPictures() {
        QFETCH(QString, part);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QByteArray, picture);
        QFETCH(bool, rendered);
        PptxBuilder builder;
        builder.pictureSlide(SlideFixture::picture(Qt::red)).pictureSlide(SlideFixture::picture(Qt::blue));
        if (!from.isEmpty()) {
            // Proves that the text to change is really there. Otherwise a change in the builder's
            // XML would turn the edit into nothing, and the row would no longer test what its name
            // says.
            QVERIFY(builder.part(part).contains(from.toUtf8()));
            builder.replace(part, from, to);
        }
        if (!picture.isEmpty()) builder.part(QStringLiteral("ppt/media/image2.jpeg")) = picture;
        const QString deck = pictureDeck(QStringLiteral("mutated.pptx"), builder);
        QCOMPARE(RasterSlides::render(QUrl::fromLocalFile(deck), QUrl::fromLocalFile(fixture.path("mutated.pdf"))),
                 rendered);
    }

    void tooManySlidesReadsNoSlide() {
        PptxBuilder builder;
        builder.pictureSlide(SlideFixture::picture(Qt::red));
        QString ids;
        // All 1001 ids point to the same rId3, so the deck lists too many slides while holding
        // just one. The ids run from 256 to 1256 and stay distinct.
        for (int i = 0; i < 1001; ++i) ids += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId3\"/>").arg(256 + i);
        builder.replace(QStringLiteral("ppt/presentation.xml"), QStringLiteral("<p:sldId id=\"256\" r:id=\"rId3\"/>"),
                        ids);
        const QString deck = pictureDeck(QStringLiteral("many.pptx"), builder);
        SlideTools tools;
        // A wrapper takes the place of unzip, passing its arguments on to the real program, so
        // that the fixture can report them afterwards.
        tools.unzip = fixture.script(QStringLiteral("unzip-logged"), QStringLiteral("exec /usr/bin/unzip \"$@\""));
        QVERIFY(!RasterSlides::render(QUrl::fromLocalFile(deck), QUrl::fromLocalFile(fixture.path("many.pdf")), tools));
        const QStringList read = fixture.arguments(QStringLiteral("unzip-logged")).filter(QStringLiteral("ppt/"));
        // Just the slide list and its relationships are read. Any slide or picture part in this
        // list would mean that the count was checked too late.
        QCOMPARE(read, QStringList({"ppt/presentation.xml", "ppt/_rels/presentation.xml.rels"}));
    }
};

QTEST_GUILESS_MAIN(RasterSlidesTest)
#include "tst_raster_slides.moc"
