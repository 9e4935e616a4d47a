/*
 * Makes photos, movies and PDF decks in a temporary directory and checks the pictures drawn from
 * them, by size and by the colour of chosen pixels. The lower level is thumbnail(), which reads a
 * file; coverImage() is tested for choosing between a stored cover, the file and a converted deck;
 * Thumbnail is tested as the tile that loads a cover and signals its arrival. Files from
 * initTestCase serve several slots, and the coloured halves reveal a picture that is turned,
 * mirrored or cut wrongly.
 */
#include "media/Accent.h"
#include "media/CoverImage.h"
#include "media/FileThumbnail.h"
#include "media/SmoothScale.h"
#include "media/SymbolImage.h"
#include "media/Thumbnail.h"

#include "media/MediaFiles.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>

using namespace media_files;

// The temporary directory is a member, so its files last as long as the test object and are
// removed with it.
class CoversTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    static QUrl url(const QString& file) { return QUrl::fromLocalFile(file); }
    // A future that finished without a result and one that holds an empty optional both become a
    // null image, so the callers need only isNull(). The count is checked first because result()
    // needs a result to return.
    static QImage take(QFuture<std::optional<QImage>> future) {
        future.waitForFinished();
        return future.resultCount() ? future.result().value_or(QImage()) : QImage();
    }
    // A PDF whose first page is red on a page without background and whose second page is blue.
    static void writePdf(const QString& file, const QColor& first) {
        QPdfWriter writer(file);
        // Size and orientation are set before the painter starts, so that the first page and its
        // viewport already have them.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        // Insetting by a quarter on each side leaves the corners unpainted; a pixel there shows
        // which ground the page was drawn on.
        painter.fillRect(page.adjusted(page.width() / 4, page.height() / 4, -page.width() / 4, -page.height() / 4),
                         first);
        writer.newPage();
        painter.fillRect(page, Qt::blue);
    }
    static QByteArray jpegBytes(const QImage& image) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    }
    // Allows for small shifts from JPEG and scaling. Alpha isn't compared, so callers that care
    // about it check it themselves.
    static bool near(QRgb a, const QColor& b) {
        return qAbs(qRed(a) - b.red()) < 12 && qAbs(qGreen(a) - b.green()) < 12 && qAbs(qBlue(a) - b.blue()) < 12;
    }
    static Clip clipOf(const QString& file, std::optional<Shelf> section = std::nullopt) {
        return Clip{.url = url(file), .section = section};
    }

  private slots:
    void initTestCase() {
        // Orientation 6 means a quarter turn clockwise for display: the 2000 by 1000 image becomes
        // 1000 by 2000, and its red left half ends up on top.
        QVERIFY(jpegWithOrientation(path("turned.jpg"), halvesImage(2000, 1000), 6));
        QVERIFY(halvesMovie(path("clip.mp4"), 1280, 720));
        // The same movie under an extension that tells nothing, beside a text file with that
        // extension, separates judging by name from judging by content.
        QVERIFY(QFile::copy(path("clip.mp4"), path("clip.dat")));
        QFile junk(path("notes.dat"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("plain text");
        writePdf(path("deck.pdf"), Qt::red);
    }

    void thumbnailsAreSmallAndUpright() {
        const QImage photo = take(thumbnail(url(path("turned.jpg"))));
        // The longer side is brought to 520: upright, 1000 by 2000 gives 260 by 520. The movie's
        // 1280 by 720 gives 520 by 292.5, of which 292 remain.
        QCOMPARE(photo.size(), QSize(260, 520));
        QVERIFY(isRed(photo.pixel(130, 20)) && isBlue(photo.pixel(130, 500)));

        const QImage frame = take(thumbnail(url(path("clip.mp4"))));
        QCOMPARE(frame.size(), QSize(520, 292));
        QVERIFY(isRed(frame.pixel(20, 146)) && isBlue(frame.pixel(500, 146)));
        // A file of no known kind goes the movie road.
        QCOMPARE(take(thumbnail(url(path("clip.dat")))).size(), QSize(520, 292));
        // Text under an unknown extension and a missing photo both end in an empty result, not in
        // an error.
        QVERIFY(take(thumbnail(url(path("notes.dat")))).isNull());
        QVERIFY(take(thumbnail(url(path("missing.jpg")))).isNull());
    }

    // A picture of under 8 bits a pixel keeps its colours when made small; 8 bits as before.
    void aPalettePictureKeepsItsColours_data() {
        QTest::addColumn<QImage::Format>("format");
        QTest::addColumn<int>("colours");
        QTest::newRow("1-bit palette") << QImage::Format_Mono << 2;
        QTest::newRow("8-bit palette") << QImage::Format_Indexed8 << 4;
    }
    void aPalettePictureKeepsItsColours() {
        QFETCH(QImage::Format, format);
        QFETCH(int, colours);
        const QColor gold(0xe0, 0xc0, 0x00);
        QImage palette(1920, 1080, format);
        // Entry 0 is gold and the rest is filled up with white. Since fill(0) sets each pixel to
        // entry 0, the whole picture is gold, and any other colour in the result comes from the
        // scaling or the reading.
        QList<QRgb> table{gold.rgb()};
        while (table.size() < colours) table << qRgb(255, 255, 255);
        palette.setColorTable(table);
        palette.fill(0);
        const QString file = path(QStringLiteral("palette-%1.png").arg(colours));
        QVERIFY(palette.save(file));
        QCOMPARE(QImageReader(file).imageFormat(), format);  // written with that many bits a pixel

        // The cards' and the standby bar's covers, and the monitor's picture scaled to its view.
        const QImage small = take(thumbnail(url(file)));
        QCOMPARE(small.size(), QSize(520, 292));
        const QImage monitor = smoothScaled(palette, QSize(480, 270));
        // The points lie within both pictures: (479, 269) is the last pixel of the 480 by 270 one
        // and still inside 520 by 292.
        for (const QImage& made : {small, monitor})
            for (const QPoint at : {QPoint(0, 0), QPoint(240, 135), QPoint(479, 269), QPoint(3, 200)})
                QVERIFY2(near(made.pixel(at), gold), qPrintable(QColor(made.pixel(at)).name()));
    }

    void aStoredCoverWinsAndNothingStandsInForBadCoverData() {
        QImage green(40, 20, QImage::Format_RGB32);
        green.fill(Qt::green);
        Clip web{.url = QUrl("https://example.com"), .section = Shelf::web, .cover = jpegBytes(green)};
        // The stored cover comes back in its own size; it isn't enlarged to 520.
        QCOMPARE(take(coverImage(web, {})).size(), QSize(40, 20));
        web.cover.reset();
        // Without a stored cover a web clip has no picture.
        QVERIFY(take(coverImage(web, {})).isNull());

        // The movie behind this clip can be read, so the empty result comes from the placeholder
        // flag alone. A stored cover is shown in spite of the flag.
        Clip placeholder = clipOf(path("clip.mp4"), Shelf::cut);
        placeholder.placeholder = true;
        QVERIFY(take(coverImage(placeholder, {})).isNull());
        placeholder.cover = jpegBytes(green);
        QVERIFY(!take(coverImage(placeholder, {})).isNull());

        Clip broken = clipOf(path("clip.mp4"), Shelf::video);
        // Unreadable cover data hides the clip's picture even though the movie would give one;
        // once the data is gone, the movie's frame is used.
        broken.cover = QByteArray("not an image");
        QVERIFY(take(coverImage(broken, {})).isNull());
        broken.cover.reset();
        QCOMPARE(take(coverImage(broken, {})).size(), QSize(520, 292));
    }

    void aSlideCoverIsTheFirstPageOnWhite() {
        int lookups = 0;
        const SlideCacheLookup found = [&](const QUrl& deck) -> std::optional<QUrl> {
            ++lookups;
            // This names deck-cache.pdf, which is never written. The red page must therefore come
            // from the deck itself, although the lookup is asked once.
            return url(path(QFileInfo(deck.path()).completeBaseName() + "-cache.pdf"));
        };
        const QImage page = take(coverImage(clipOf(path("deck.pdf"), Shelf::slides), found));
        QCOMPARE(lookups, 1);
        // The page fits into 480 by 300 and touches one edge: A4 landscape is about 1.41 times as
        // wide as high, so the height of 300 is the limit and the width is about 424.
        QVERIFY(page.width() == 480 || page.height() == 300);
        QVERIFY(page.width() <= 480 && page.height() <= 300);
        QVERIFY(near(page.pixel(page.width() / 2, page.height() / 2), Qt::red));
        QVERIFY(near(page.pixel(4, 4), Qt::white));
        // A PDF deck whose file the slide cache cannot read shows nothing.
        const SlideCacheLookup unreadable = [](const QUrl&) -> std::optional<QUrl> { return std::nullopt; };
        // Here the lookup gives no address at all, unlike above, where it named a file that
        // doesn't exist and the deck was still shown.
        QVERIFY(take(coverImage(clipOf(path("deck.pdf"), Shelf::slides), unreadable)).isNull());
    }

    void otherDecksShowTheirConvertedPdfOrInteractiveArt() {
        const Clip deck = clipOf(path("talk.pptx"), Shelf::slides);
        const SlideCacheLookup lookup = [&](const QUrl&) { return std::optional<QUrl>(url(path("cache/talk.pdf"))); };
        QVERIFY(take(coverImage(deck, lookup)).isNull());  // not converted yet
        // This also creates the cache folder itself. The interactive folder is still empty when
        // the green PDF is read, so its mere presence must not hide the converted deck.
        QVERIFY(QDir().mkpath(path("cache/talk.interactive-v2")));
        writePdf(path("cache/talk.pdf"), Qt::green);
        const QImage converted = take(coverImage(deck, lookup));
        QVERIFY(near(converted.pixel(converted.width() / 2, converted.height() / 2), Qt::green));
        // The green PDF is still there, so magenta proves that the interactive art takes
        // precedence.
        writePdf(path("cache/talk.interactive-v2/art.pdf"), Qt::magenta);
        const QImage art = take(coverImage(deck, lookup));
        QVERIFY(near(art.pixel(art.width() / 2, art.height() / 2), Qt::magenta));
    }

    void everyShelfHasItsSymbol() {
        for (Shelf shelf : allShelves) {
            const QImage symbol = symbolImage(icon(shelf), QSize(24, 24), accent);
            QVERIFY2(!symbol.isNull(), qPrintable(icon(shelf)));
            // A blank picture would pass the null check, so at least one fully opaque pixel is
            // required as well.
            bool drawn = false;
            for (int y = 0; y < 24 && !drawn; ++y)
                for (int x = 0; x < 24 && !drawn; ++x) drawn = qAlpha(symbol.pixel(x, y)) == 255;
            QVERIFY2(drawn, qPrintable(icon(shelf)));
        }
        QVERIFY(symbolImage("no.such.symbol", QSize(24, 24), accent).isNull());
    }

    void theTileShowsItsSymbolUntilACoverArrives() {
        Clip clip = clipOf(path("notes.dat"), Shelf::image);
        Thumbnail tile(clip, {});
        QSignalSpy loaded(&tile, &Thumbnail::imageChanged);
        // The text file gives no picture, but the end of the load is signalled all the same.
        QTRY_COMPARE(loaded.count(), 1);
        QVERIFY(!tile.image());
        QImage picture = tile.picture().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), Thumbnail::tileSize);
        bool accented = false;
        for (int y = 0; y < picture.height() && !accented; ++y)
            for (int x = 0; x < picture.width() && !accented; ++x) accented = near(picture.pixel(x, y), accent);
        QVERIFY(accented);
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);               // the rounded corner is clipped
        QVERIFY(qAbs(qAlpha(picture.pixel(4, 18)) - 128) < 3);  // the half-black ground

        // Any change of the clip loads again; a cover then fills the middle.
        clip.url = url(path("clip.mp4"));
        tile.setClip(clip);
        // The spy keeps counting from the first load, so the second one brings it to 2.
        QTRY_COMPARE(loaded.count(), 2);
        QVERIFY(tile.image());
        picture = tile.picture(2).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(picture.size(), Thumbnail::tileSize * 2);
        // At scale 2 these pixels lie at (20, 18) and (42, 18) of the tile, on either side of the
        // cover's middle.
        QVERIFY(isRed(picture.pixel(40, 36)) && isBlue(picture.pixel(84, 36)));
        tile.setClip(clip);  // unchanged: no load
        // A load would report only later, so the event loop runs for a moment before the count is
        // trusted to have stayed at 2.
        QTest::qWait(50);
        QCOMPARE(loaded.count(), 2);

        // A stored cover is ready at once and still arrives from the event loop.
        QImage green(40, 20, QImage::Format_RGB32);
        green.fill(Qt::green);
        clip.cover = jpegBytes(green);
        Thumbnail covered(clip, {});
        // The spy can't be attached before the constructor returns; a signal sent from inside it
        // would be missed and the count would stay 0.
        QSignalSpy coveredLoaded(&covered, &Thumbnail::imageChanged);
        QTRY_COMPARE(coveredLoaded.count(), 1);
        QCOMPARE(covered.image()->size(), QSize(40, 20));
    }
};

QTEST_MAIN(CoversTest)
#include "tst_covers.moc"
