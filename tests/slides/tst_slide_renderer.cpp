/*
 * Renders small PDFs whose colours are known and checks the pixels, errors and render counts that
 * come out. Most tests draw a PDF through pdf(), open it with or without slide plans and ask the
 * renderer for a frame, which arrives through a future together with any failure. Others call the
 * bitmap, layer and cache functions directly, where exact numbers are easier to give. Finished
 * frames land in a cache shared by all renderers, so it is emptied before each test.
 */
#include "PptxBuilder.h"
#include "SlideFixture.h"
#include "base/ShowError.h"
#include "slides/CachedSlide.h"
#include "slides/SlideBitmap.h"
#include "slides/SlideRenderer.h"

#include <QPdfDocument>
#include <QProcess>

// The frame renderer over PDFs of known colours: the base, the layers cut
// from black and white page pairs, the sentences, and the shared cache.
class SlideRendererTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;
    // Numbers the file names. The fixture directory is used by all tests of the class, so a
    // repeated name would overwrite an earlier deck.
    int files = 0;

    // A PDF of 960 × 540 point pages; `paint` draws page i.
    QString pdf(int pages, const std::function<void(QPainter&, int)>& paint) {
        const QString file = fixture.path(QStringLiteral("deck%1.pdf").arg(++files));
        QPdfWriter writer(file);
        // At 72 dots an inch one painter unit is one point, so the drawing code can use page
        // coordinates directly.
        writer.setResolution(72);
        // ExactMatch keeps the given size instead of letting it snap to a similar standard format,
        // which would change the pixel sizes.
        writer.setPageSize(QPageSize(QSizeF(960, 540), QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The writer starts on a first page of its own, so a new one is begun only between
            // pages; otherwise the deck would open with an empty page.
            if (i > 0) writer.newPage();
            paint(painter, i);
        }
        // The PDF is complete only after end(), and callers open the file as soon as they get its
        // name.
        painter.end();
        return file;
    }
    // Page 0 grey, page 1 a red box on black, page 2 the same box on white.
    QString layeredPdf() {
        return pdf(3, [](QPainter& painter, int page) {
            painter.fillRect(QRectF(0, 0, 960, 540), page == 0 ? Qt::gray : page == 1 ? Qt::black : Qt::white);
            if (page > 0) painter.fillRect(QRectF(240, 135, 480, 270), QColor(200, 0, 0));
        });
    }
    // Names only the black page; the white one is the page after it, so black = 1 uses pages 1 and
    // 2 of layeredPdf().
    static SlidePlan layered(QRectF box, int black = 1) {
        return SlidePlan{.base = 0, .layers = {SlideLayer{.id = "7", .box = box, .black = black}}};
    }
    // Without plans the renderer makes one for each page of the PDF; with them, a deck page is a
    // plan and may draw on several PDF pages.
    static std::shared_ptr<SlideRenderer> open(const QString& file, std::optional<QList<SlidePlan>> plans = {}) {
        return std::static_pointer_cast<SlideRenderer>(
            SlideRenderer::make(PreparedSlides{QUrl::fromLocalFile(file), std::move(plans)}));
    }
    // Returns an empty string when the future succeeds, so comparing with the expected message
    // also fails if no error came.
    static QString failure(QFuture<SlideFrame> future) {
        try {
            future.waitForFinished();
        } catch (const ShowError& error) {
            return error.message();
        }
        return {};
    }
    static SlideBitmap solid(QColor colour, QSize size = QSize(4, 4)) {
        QImage pixels(size, QImage::Format_RGBA8888_Premultiplied);
        pixels.fill(colour);
        return SlideBitmap{pixels};
    }
    // The pixels are never filled, since the cache tests use only the size of the image and the
    // cost that follows from it.
    static CachedSlide sized(QSize size) {
        QImage base(size, QImage::Format_RGB32);
        return CachedSlide{SlideFrame{base, {}}};
    }

  private slots:
    void initTestCase() { fixture.isolate(); }
    void init() { SlideFrameCache::shared().clear(); }

    void plainDeckGivesOnePlanAPageAndWhiteBackgrounds() {
        const QString file = pdf(5, [](QPainter& painter, int page) {
            // Blue covers 480 of 960 points, which is x below 1920 in a frame 3840 wide. The two
            // pixels read below lie on either side of that.
            if (page == 1) painter.fillRect(QRectF(0, 0, 480, 540), Qt::blue);  // the rest stays transparent
        });
        auto renderer = open(file);
        QCOMPARE(renderer->pages().size(), 5);
        for (int page = 0; page < 5; ++page) QCOMPARE(renderer->pages()[page], SlidePlan{.base = page});
        const SlideFrame frame = renderer->frame(1).result();
        QCOMPARE(frame.base.size(), QSize(3840, 2160));
        QVERIFY(frame.art.isEmpty());
        QCOMPARE(frame.base.pixelColor(100, 100), QColor(Qt::blue));
        QCOMPARE(frame.base.pixelColor(3000, 1000), QColor(Qt::white));
    }

    void pagesOutsideTheDeckAreRefused_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("before the first") << -1;
        QTest::newRow("past the last") << 2;
    }
    void pagesOutsideTheDeckAreRefused() {
        QFETCH(int, page);
        auto renderer = open(pdf(2, [](QPainter&, int) {}));
        // frame() itself does not throw for a bad page; the refusal comes through the future like
        // any other failure.
        QCOMPARE(failure(renderer->frame(page)), QStringLiteral("幻灯片没有这一页。"));
    }

    // The second request is made before the first is done, yet it leads to no second rendering.
    // Another renderer of the same file finds the frame in the shared cache and renders nothing.
    void aPageIsRenderedOnceAlsoForAnotherRenderer() {
        const QString file = pdf(3, [](QPainter& painter, int) { painter.fillRect(QRectF(0, 0, 960, 540), Qt::red); });
        auto first = open(file);
        QFuture<SlideFrame> a = first->frame(2);
        QFuture<SlideFrame> b = first->frame(2);  // queued behind the first on the deck's worker
        a.waitForFinished();
        b.waitForFinished();
        QCOMPARE(first->renders(), 1);
        auto second = open(file);
        QCOMPARE(second->frame(2).result().base, a.result().base);
        QCOMPARE(second->renders(), 0);
    }

    void aCancelledRequestRendersNothing() {
        auto renderer = open(pdf(3, [](QPainter&, int) {}));
        QFuture<SlideFrame> busy = renderer->frame(0);
        QFuture<SlideFrame> dropped = renderer->frame(1);
        dropped.cancel();
        busy.waitForFinished();
        // This request is queued after the cancelled one, so when it is done the worker has passed
        // that one by. The count of 2 stands for pages 0 and 2.
        renderer->frame(2).waitForFinished();
        QCOMPARE(renderer->renders(), 2);
    }

    void decksThatDoNotOpen_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("no PDF") << QByteArray("just some text, not a document");
        QTest::newRow("PDF without pages") << SlideFixture::handPdf({});
    }
    void decksThatDoNotOpen() {
        QFETCH(QByteArray, bytes);
        const QString file = fixture.path(QStringLiteral("broken%1.pdf").arg(++files));
        // An empty byte array means that no file is written at all, which gives the row for the
        // missing file.
        if (!bytes.isEmpty()) fixture.write(QFileInfo(file).fileName(), bytes);
        try {
            open(file);
            QFAIL("opened");
        } catch (const ShowError& error) {
            QCOMPARE(error.message(), QStringLiteral("无法打开幻灯片。"));
        }
    }

    void aPdfWithAnOpenPasswordDoesNotOpen() {
        PptxBuilder builder;
        builder.boxSlide(Qt::red);
        const QString deck = fixture.path(QStringLiteral("locked.pptx"));
        QVERIFY(builder.write(deck));
        const QString filter = QStringLiteral(
            "pdf:impress_pdf_Export:{\"EncryptFile\":{\"type\":\"boolean\",\"value\":\"true\"},"
            "\"DocumentOpenPassword\":{\"type\":\"string\",\"value\":\"geheim\"}}");
        QProcess office;
        // A profile inside the fixture keeps this LibreOffice apart from one the user may have
        // running and from its settings.
        office.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=") +
                                                     QUrl::fromLocalFile(fixture.path("profile")).toString(),
                                                 QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
                                                 QStringLiteral("--outdir"), fixture.path("locked"), deck});
        QVERIFY(office.waitForFinished(120000));
        const QString locked = fixture.path(QStringLiteral("locked/locked.pdf"));
        QVERIFY(QFile::exists(locked));
        QPdfDocument check;
        // Makes sure the PDF really asks for a password, so that the failure below cannot come
        // from a file that is broken in some other way.
        QCOMPARE(check.load(locked), QPdfDocument::Error::IncorrectPassword);
        try {
            open(locked);
            QFAIL("opened");
        } catch (const ShowError& error) {
            QCOMPARE(error.message(), QStringLiteral("无法打开幻灯片。"));
        }
    }

    // The long side becomes 1920 and the other follows in proportion, rounded: for A4 upright 1920
    // × 595 / 842 is 1356.8, so 1357.
    void bitmapsAre1920OnTheLongSide_data() {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("16:9") << QSizeF(960, 540) << QSize(1920, 1080);
        QTest::newRow("4:3") << QSizeF(720, 540) << QSize(1920, 1440);
        QTest::newRow("A4 upright") << QSizeF(595, 842) << QSize(1357, 1920);
    }
    void bitmapsAre1920OnTheLongSide() {
        QFETCH(QSizeF, page);
        QFETCH(QSize, pixels);
        const QString file = fixture.path(QStringLiteral("sized%1.pdf").arg(++files));
        QVERIFY(SlideFixture::writePdf(file, {Qt::transparent}, page));
        QPdfDocument document;
        QCOMPARE(document.load(file), QPdfDocument::Error::None);
        const std::optional<SlideBitmap> bitmap = SlideBitmap::render(document, 0);
        QVERIFY(bitmap);
        QCOMPARE(QSize(bitmap->width(), bitmap->height()), pixels);
        // The page was filled with a transparent colour, so white here is the background supplied
        // by the rendering.
        QCOMPARE(bitmap->pixels.pixelColor(pixels.width() / 2, pixels.height() / 2), QColor(Qt::white));
        // The document has a single page, so index 1 gives an empty optional instead of a blank
        // bitmap.
        QVERIFY(!SlideBitmap::render(document, 1));
    }

    // What shows through a shape is the difference between the two renderings, so alpha is 255 -
    // (white - black) and the colour is the one over black. Half through: 227 - 100 = 127, which
    // leaves 128. With white darker than black the result would exceed 255 and is held there.
    void layerPixelsComeFromTheBlackAndWhitePair_data() {
        QTest::addColumn<QColor>("black");
        QTest::addColumn<QColor>("white");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("background only") << QColor(0, 0, 0) << QColor(255, 255, 255) << QList<int>{0, 0, 0, 0};
        QTest::newRow("opaque shape") << QColor(200, 100, 50) << QColor(200, 100, 50) << QList<int>{200, 100, 50, 255};
        QTest::newRow("half through") << QColor(100, 50, 0) << QColor(227, 177, 127) << QList<int>{100, 50, 0, 128};
        QTest::newRow("white darker than black")
            << QColor(90, 90, 90) << QColor(30, 30, 30) << QList<int>{90, 90, 90, 255};
    }
    void layerPixelsComeFromTheBlackAndWhitePair() {
        QFETCH(QColor, black);
        QFETCH(QColor, white);
        QFETCH(QList<int>, expected);
        const std::optional<QImage> layer = cutLayer(solid(black), solid(white), QRectF(0, 0, 1, 1));
        QVERIFY(layer);
        // Reads the four stored bytes of pixel (2, 2). pixelColor() would divide the colour by
        // alpha and turn the stored 100 of the half-transparent row into about 199.
        const uchar* pixel = layer->constScanLine(2) + 4 * 2;
        QCOMPARE((QList<int>{pixel[0], pixel[1], pixel[2], pixel[3]}), expected);
    }

    // Boxes are scaled to 1920 × 1080 and cut at the page. The one past the right edge would run
    // from 1440 to 2400 and keeps 480 pixels up to 1920; a box with nothing left becomes a null
    // rectangle.
    void layerBoxesBecomePixelRectangles_data() {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("inside") << QRectF(0.25, 0.5, 0.5, 0.25) << QRect(480, 540, 960, 270);
        QTest::newRow("past the right edge") << QRectF(0.75, 0, 0.5, 0.5) << QRect(1440, 0, 480, 540);
        QTest::newRow("past the top left") << QRectF(-0.1, -0.1, 0.2, 0.2) << QRect(0, 0, 192, 108);
        QTest::newRow("outside the page") << QRectF(1.1, 0.2, 0.2, 0.2) << QRect();
        QTest::newRow("no width") << QRectF(0.5, 0.5, 0, 0.2) << QRect();
    }
    void layerBoxesBecomePixelRectangles() {
        QFETCH(QRectF, box);
        QFETCH(QRect, pixels);
        QCOMPARE(layerPixels(box, 1920, 1080), pixels);
    }

    // Alpha is worked out from pairs of pixels at the same place, which do not exist when the
    // sizes differ.
    void blackAndWhiteRenderingsOfDifferentSizesGiveNoLayer() {
        QVERIFY(!cutLayer(solid(Qt::black, QSize(4, 4)), solid(Qt::white, QSize(4, 3)), QRectF(0, 0, 1, 1)));
    }

    void aLayeredPageCutsItsShapeOut() {
        auto renderer = open(layeredPdf(), QList<SlidePlan>{layered(QRectF(0.125, 0.125, 0.75, 0.75))});
        const SlideFrame frame = renderer->frame(0).result();
        QCOMPARE(frame.base.size(), QSize(3840, 2160));
        QCOMPARE(frame.base.pixelColor(10, 10), QColor(Qt::gray));
        QCOMPARE(frame.art.keys(), QStringList{"7"});
        const QImage layer = frame.art["7"];
        // Three quarters of 1920 × 1080: layers are cut at that size although the base is twice as
        // large.
        QCOMPARE(layer.size(), QSize(1440, 810));
        // The red box fills 480 to 1440 across the page. The layer begins at 240, so within it the
        // shape runs from 240 to 1200 and its centre is well inside.
        QCOMPARE(layer.pixelColor(720, 405), QColor(200, 0, 0, 255));  // the shape, opaque
        QCOMPARE(layer.pixelColor(5, 5).alpha(), 0);                   // the background, clear
    }

    // The PDF has pages 0 to 2. With black = 2 the white partner would be page 3, black = 5 lies
    // outside altogether, and so does base 3.
    void pagesWhoseLayersCannotBeMadeFail_data() {
        QTest::addColumn<SlidePlan>("broken");
        QTest::newRow("box outside the page") << layered(QRectF(1.2, 0.1, 0.2, 0.2));
        QTest::newRow("white page missing") << layered(QRectF(0.1, 0.1, 0.2, 0.2), 2);
        QTest::newRow("black page missing") << layered(QRectF(0.1, 0.1, 0.2, 0.2), 5);
        QTest::newRow("base page missing") << SlidePlan{.base = 3};
    }
    void pagesWhoseLayersCannotBeMadeFail() {
        QFETCH(SlidePlan, broken);
        auto renderer = open(layeredPdf(), QList<SlidePlan>{SlidePlan{.base = 0}, broken});
        QCOMPARE(failure(renderer->frame(1)), QStringLiteral("这一页的画面读取失败。"));
        // A broken plan does not spoil the deck: it opens, and its other page still renders.
        QVERIFY(renderer->frame(0).result().art.isEmpty());  // only that page fails
    }

    void threeLargeFramesFitAndTheLeastRecentGoes() {
        SlideFrameCache& cache = SlideFrameCache::shared();
        const CachedSlide large = sized(QSize(3840, 2160));
        // 3840 × 2160 pixels at 4 bytes each.
        QCOMPARE(large.cost(), 33'177'600);
        for (const char* key : {"a", "b", "c"}) QVERIFY(cache.insert(key, large));
        QCOMPARE(cache.count(), 3);
        // find() counts as a use and moves a behind b and c, so the fourth large frame pushes out
        // b and not the older a.
        QVERIFY(cache.find("a"));  // now b is the least recently used
        QVERIFY(cache.insert("d", large));
        QVERIFY(!cache.contains("b"));
        for (const char* key : {"a", "c", "d"}) QVERIFY(cache.contains(key));
        QVERIFY(cache.totalCost() <= SlideFrameCache::costLimit);
    }

    void theNinthSmallFrameEvictsByCount() {
        SlideFrameCache& cache = SlideFrameCache::shared();
        // These frames cost next to nothing, 16 × 9 × 4 = 576 each, so what pushes out the first
        // one is the limit of eight entries.
        for (int i = 0; i < 9; ++i) QVERIFY(cache.insert(QString::number(i), sized(QSize(16, 9))));
        QCOMPARE(cache.count(), 8);
        QVERIFY(!cache.contains("0"));
        QVERIFY(cache.contains("8"));
    }

    void aFrameOverTheCostLimitIsNotCached() {
        SlideFrameCache& cache = SlideFrameCache::shared();
        QVERIFY(cache.insert("small", sized(QSize(16, 9))));
        CachedSlide huge = sized(QSize(3840, 2160));
        huge.frame.art.insert("a", QImage(3840, 2160, QImage::Format_RGBA8888_Premultiplied));
        huge.frame.art.insert("b", QImage(3840, 2160, QImage::Format_RGBA8888_Premultiplied));
        // The base and two full-size layers cost as much as three large frames, which still fit;
        // this smaller layer takes the total over the limit.
        huge.frame.art.insert("c", QImage(1000, 1000, QImage::Format_RGBA8888_Premultiplied));
        QVERIFY(huge.cost() > SlideFrameCache::costLimit);
        // The frame is refused before anything is evicted, since emptying the cache could not make
        // room for it either.
        QVERIFY(!cache.insert("huge", huge));
        QVERIFY(!cache.contains("huge"));
        QVERIFY(cache.contains("small"));  // nothing else was pushed out for it
    }
};

QTEST_GUILESS_MAIN(SlideRendererTest)
#include "tst_slide_renderer.moc"
