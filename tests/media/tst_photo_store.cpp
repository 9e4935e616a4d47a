/*
 * Covers mediaRevision, a string that changes when the file behind a URL does, and PhotoStore,
 * which decodes photos, hands them out through futures and caches them. A load ends in one of
 * three ways: with decoded pixels, with the file's original bytes when it is animated or cannot be
 * decoded, or with no photo. Much of the checking compares pointers: the same pointer means the
 * cache answered, another one means the photo was loaded anew. The tests write into one temporary
 * directory under separate names, and those that load photos start with a fresh store.
 */
#include "media/MediaRevision.h"
#include "media/PhotoStore.h"

#include "media/MediaFiles.h"

#include <QScopeGuard>
#include <QBuffer>
#include <QImageWriter>
#include <QtTest>

#include <sys/stat.h>

#include <unistd.h>
#include <cstdio>

using namespace media_files;

// Makes Placement known to Qt's meta-type system, so that it can be a column of the test table for
// decoded sizes.
Q_DECLARE_METATYPE(Placement)

class PhotoStoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    static QUrl url(const QString& file) { return QUrl::fromLocalFile(file); }
    // A future can finish without holding a result, and result() must not be called then. Such a
    // load reads as null, the same as a delivered null photo.
    static PhotoPtr take(QFuture<PhotoPtr> future) {
        future.waitForFinished();
        return future.resultCount() ? future.result() : nullptr;
    }

  private slots:
    void revisionChangesWithTheFileAndNeedsOne() {
        const QString file = path("stamp.bin");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("one");
        out.close();
        const auto first = mediaRevision(url(file));
        QVERIFY(first);
        QVERIFY(first->startsWith(file + "|"));
        // The fields are the path, the file number, and then size and time. The count holds as
        // long as the path itself contains no '|'.
        QCOMPARE(first->split('|').size(), 4);
        QCOMPARE(mediaRevision(url(file)), first);
        // Same path and same size, written anew: the modification time moves.
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("two");
        out.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        out.close();
        QVERIFY(mediaRevision(url(file)) != first);
        // There is no revision without a local file to look at, so a missing file and a web
        // address both give an empty optional.
        QVERIFY(!mediaRevision(url(path("missing.bin"))));
        QVERIFY(!mediaRevision(QUrl("https://example.com/a.jpg")));
    }

    // A file replaced by another of the same size and time (a copy moved into
    // place) is told apart by its file number alone.
    void revisionFollowsTheFileNumber() {
        const QString file = path("moved.bin"), other = path("other.bin");
        const QDateTime stamp = QDateTime::fromSecsSinceEpoch(1700000000);
        for (const auto& [name, content] : {std::pair{file, "one"}, std::pair{other, "two"}}) {
            QFile out(name);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
            // Bytes still buffered would be written after the time is set and move it again, so
            // they go out first.
            out.flush();
            QVERIFY(out.setFileTime(stamp, QFileDevice::FileModificationTime));
        }
        const auto before = mediaRevision(url(file));
        // Unlike QFile::rename, the system call replaces an existing target. The moved file keeps
        // its own file number, so the path now leads to a different one.
        QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()) == 0);
        const auto after = mediaRevision(url(file));
        QVERIFY(before && after);
        // section('|', 2) takes everything from the third field on and leaves out the path and the
        // file number.
        QCOMPARE(after->section('|', 2), before->section('|', 2));  // same size and time
        QVERIFY(*after != *before);
    }

    // A FIFO is no photo and is never opened: opening one for reading waits
    // for a writer for ever. Waits for the load to end, and lets a reader
    // that is still waiting go when the test gives up.
    void aFifoIsRefusedUnopened() {
        const QString fifo = path("pipe.jpg");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        PhotoStore store;
        // Declared after the store, so on every way out it runs before the store is destroyed, and
        // a reader stuck on the FIFO is let go first.
        const auto release = qScopeGuard([&] { releaseFifo(fifo); });
        for (bool album : {false, true}) {
            const QFuture<PhotoPtr> loading = store.image(url(fifo), album);
            // Polls with a time limit. Waiting on the future directly would hang the test for good
            // if the store did open the FIFO.
            QTRY_VERIFY_WITH_TIMEOUT(loading.isFinished(), 20000);
            QVERIFY(!take(loading));
        }
    }

    void decodesStillsAndAlbumPhotosAsSeparateEntries() {
        const QString file = path("photo.png");
        QVERIFY(halvesImage(40, 20).save(file));
        PhotoStore store;
        const PhotoPtr still = take(store.image(url(file), false));
        QVERIFY(still && still->pixels && !still->original);
        QCOMPARE(still->pixels->size(), QSize(40, 20));
        QVERIFY(isRed(still->pixels->pixel(5, 10)));
        QCOMPARE(take(store.image(url(file), false)), still);
        const PhotoPtr album = take(store.image(url(file), true));
        // The album flag separates cache entries: the still loaded above must not be handed out
        // for an album request on the same file.
        QVERIFY(album && album != still);
        QCOMPARE(take(store.image(url(file), true)), album);
        QVERIFY(still->display());
    }

    void anExifOrientationComesOutUpright() {
        const QString file = path("turned.jpg");
        // Orientation 6: the stored picture is shown turned a quarter clockwise.
        QVERIFY(jpegWithOrientation(file, halvesImage(40, 20), 6));
        PhotoStore store;
        const PhotoPtr photo = take(store.image(url(file), false));
        QVERIFY(photo && photo->pixels);
        QCOMPARE(photo->pixels->size(), QSize(20, 40));
        // A quarter turn clockwise brings the red left half to the top and the blue right half to
        // the bottom.
        QVERIFY(isRed(photo->pixels->pixel(10, 5)));
        QVERIFY(isBlue(photo->pixels->pixel(10, 35)));
    }

    // Shown on the guest screen, a photo is decoded at the size it is drawn
    // there, turned upright first; never above its own, nor when the
    // placement enlarges it so far that the paint scales the visible part.
    void decodedAtTheSizeItIsShown_data() {
        QTest::addColumn<QSize>("file");
        QTest::addColumn<quint16>("orientation");
        // The fit is carried as an int and turned back into a PhotoFit when the view is built.
        QTest::addColumn<int>("fit");
        QTest::addColumn<Placement>("layout");
        QTest::addColumn<QSize>("decoded");
        const Placement whole;
        // The view is 320 x 160 in all rows. Fitting takes the smaller of 320 / 600 and 160 / 400,
        // which is 0.4, and 600 x 400 becomes 240 x 160.
        QTest::newRow("fitted") << QSize(600, 400) << quint16(1) << int(PhotoFit::fit) << whole << QSize(240, 160);
        // Filling takes the larger ratio, 320 / 600: the width becomes 320 and the height 213.3,
        // rounded to 213.
        QTest::newRow("filling") << QSize(600, 400) << quint16(1) << int(PhotoFit::fill) << whole << QSize(320, 213);
        // Width 50 is a percentage and acts on the width alone: 240 x 160 becomes 120 x 160, so
        // the proportions of the file are not kept.
        QTest::newRow("half wide") << QSize(600, 400) << quint16(1) << int(PhotoFit::fit)
                                   << Placement{.width = 50} << QSize(120, 160);
        // Orientation 6 makes the upright picture 400 x 600. It is fitted by 160 / 600, and 106.7
        // rounds to 107. Fitting before turning would give another size.
        QTest::newRow("turned upright") << QSize(600, 400) << quint16(6) << int(PhotoFit::fit) << whole
                                        << QSize(107, 160);
        // Fitting would enlarge this one to 320 x 160, but decoding adds no detail, so the file's
        // own size is the limit.
        QTest::newRow("smaller than shown") << QSize(200, 100) << quint16(1) << int(PhotoFit::fit) << whole
                                            << QSize(200, 100);
        // Three times the fitted 240 x 160 would be 720 x 480, more than the file holds, so it
        // stays at 600 x 400.
        QTest::newRow("enlarged far") << QSize(600, 400) << quint16(1) << int(PhotoFit::fit)
                                      << Placement{.width = 300, .height = 300} << QSize(600, 400);
    }
    void decodedAtTheSizeItIsShown() {
        QFETCH(QSize, file);
        QFETCH(quint16, orientation);
        QFETCH(int, fit);
        QFETCH(Placement, layout);
        const QString name = path(QStringLiteral("shown-%1.jpg").arg(QTest::currentDataTag()));
        QVERIFY(jpegWithOrientation(name, halvesImage(file.width(), file.height()), orientation));
        PhotoStore store;
        const PhotoView view{QSizeF(320, 160), PhotoFit(fit), layout};
        const PhotoPtr photo = take(store.image(url(name), false, view));
        QVERIFY(photo && photo->pixels);
        QTEST(photo->pixels->size(), "decoded");
        // Another view is another entry; without one the photo keeps its size.
        QVERIFY(take(store.image(url(name), false, view)) == photo);
        // Without a view there is no scaling, but the orientation still applies, so the two sides
        // of the turned file swap.
        const QSize upright = orientation == 6 ? file.transposed() : file;
        QCOMPARE(take(store.image(url(name), false))->pixels->size(), upright);
    }

    void anAnimatedStillKeepsItsBytesButAnAlbumPhotoTakesItsFirstImage() {
        const QString file = path("anim.gif");
        QVERIFY(runTool("convert", {"-delay", "10", "-size", "16x16", "xc:red", "xc:blue", file}).succeeded);
        PhotoStore store;
        const PhotoPtr still = take(store.image(url(file), false));
        // One decoded image could not carry the animation, so the still holds the file's bytes and
        // no pixels. Users of a photo must be ready for either.
        QVERIFY(still && still->original && !still->pixels);
        QFile gif(file);
        QVERIFY(gif.open(QIODevice::ReadOnly));
        QCOMPARE(*still->original, gif.readAll());
        const PhotoPtr album = take(store.image(url(file), true));
        QVERIFY(album && album->pixels);
        QVERIFY(isRed(album->pixels->pixel(8, 8)));
    }

    void undecodableFilesKeepTheirBytesUnlessLargerThanTheCache() {
        const QString broken = path("broken.jpg");
        QFile out(broken);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("no picture in here");
        out.close();
        PhotoStore store;
        const PhotoPtr kept = take(store.image(url(broken), false));
        // A file that cannot be decoded is still a photo with its bytes, but display() gives
        // nothing to draw, so a non-null photo alone does not mean there is a picture.
        QVERIFY(kept && kept->original);
        QCOMPARE(*kept->original, QByteArray("no picture in here"));
        QVERIFY(!kept->display());

        // A sparse file one byte over the cache's limit is refused, not read.
        const QString huge = path("huge.jpg");
        QFile big(huge);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Growing the file by resize leaves a hole on file systems that support it, so the test
        // gets the size without writing the bytes.
        QVERIFY(big.resize(PhotoStore::costLimit + 1));
        big.close();
        QVERIFY(!take(store.image(url(huge), false)));
        QVERIFY(!take(store.image(url(path("gone.jpg")), false)));
    }

    // Qt decodes a cut-off JPEG without an error, grey where the data ends:
    // such a photo is refused, as a still and as an album photo, and nothing is
    // kept of it. The end of an embedded thumbnail is not the end of the photo.
    void cutOffPhotosAreRefused_data() {
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("thumbnail");   // an embedded JPEG ahead of the picture
        QTest::addColumn<int>("cut");          // percent of the file kept; 100: whole
        QTest::addColumn<QByteArray>("tail");  // bytes after the end marker
        QTest::addColumn<bool>("shown");
        QTest::newRow("whole") << false << false << 100 << QByteArray() << true;
        // Trailing bytes are allowed, so the end marker must be looked for inside the data and not
        // just in the last two bytes.
        QTest::newRow("whole, bytes after its end") << false << false << 100 << QByteArray(300, '\0') << true;
        QTest::newRow("whole progressive") << true << false << 100 << QByteArray() << true;
        QTest::newRow("cut in its scan") << false << false << 40 << QByteArray() << false;
        // Almost the whole picture is there, but the end marker is gone, and that alone is enough
        // to refuse it.
        QTest::newRow("cut before its last byte") << false << false << 99 << QByteArray() << false;
        QTest::newRow("progressive, cut after a scan") << true << false << 70 << QByteArray() << false;
        // The thumbnail lies ahead of the picture and keeps its own end marker after the cut. A
        // plain search for such a marker would wrongly take this file for whole.
        QTest::newRow("cut after an embedded thumbnail") << false << true << 40 << QByteArray() << false;
        QTest::newRow("whole, with a thumbnail") << false << true << 100 << QByteArray() << true;
    }
    void cutOffPhotosAreRefused() {
        QFETCH(bool, progressive);
        QFETCH(bool, thumbnail);
        QFETCH(int, cut);
        QFETCH(QByteArray, tail);
        QFETCH(bool, shown);
        QImage picture(640, 480, QImage::Format_RGB32);
        // The busy pattern compresses badly, which makes the scan data long, so that a cut by
        // percentage lands inside it.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, (x * y) % 256, y % 256));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(progressive);
        QVERIFY(writer.write(picture));
        if (thumbnail) {
            QByteArray small;
            QBuffer smallBuffer(&small);
            QVERIFY(smallBuffer.open(QIODevice::WriteOnly));
            QVERIFY(picture.scaled(160, 120).save(&smallBuffer, "JPEG"));
            // The explicit size 6 keeps the two zero bytes; without it the text would end after
            // "Exif".
            const QByteArray payload = QByteArray("Exif\0\0", 6) + small;
            QByteArray segment("\xFF\xE1");
            // The length is stored high byte first and counts its own two bytes: a payload of 5000
            // gives 5002, written as 0x13 0x8A. Two bytes hold at most 65535, which is why the
            // embedded picture has to be small.
            segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF)).append(payload);
            // Offset 2 is just behind the start marker, which must remain the first thing in a
            // JPEG.
            jpeg.insert(2, segment);
        }
        // The cut is made after the thumbnail went in, so the percentage counts it too. The tail
        // is added last and is not cut.
        jpeg = jpeg.left(jpeg.size() * cut / 100) + tail;
        const QString file = path(QStringLiteral("cut-%1.jpg").arg(QTest::currentDataTag()));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(jpeg);
        out.close();
        PhotoStore store;
        for (const bool album : {false, true}) {
            const PhotoPtr photo = take(store.image(url(file), album));
            QCOMPARE(bool(photo), shown);
            // photo is null in the refused rows and must not be dereferenced there.
            if (shown) QCOMPARE(photo->pixels->size(), QSize(640, 480));
        }
    }

    void albumPhotosAreCappedAndOversizedStillsAreNotKept() {
        const QString file = path("wide.jpg");
        QImage wide(10000, 6000, QImage::Format_RGB32);
        wide.fill(Qt::darkGreen);
        QVERIFY(wide.save(file, "JPEG", 50));
        // Frees 240,000,000 bytes of pixels before the store decodes a copy of its own.
        wide = QImage();
        PhotoStore store;
        PhotoPtr album = take(store.image(url(file), true));
        QVERIFY(album && album->pixels);
        // The longer side is held at 8192 and the other follows: 6000 * 8192 / 10000 = 4915.2, cut
        // to 4915.
        QCOMPARE(album->pixels->size(), QSize(8192, 4915));
        album = nullptr;

        // 10000 x 6000 x 4 bytes is beyond 128 MiB: handed out, never cached.
        const PhotoPtr still = take(store.image(url(file), false));
        QVERIFY(still && still->pixels);
        QCOMPARE(still->pixels->size(), QSize(10000, 6000));
        const PhotoPtr again = take(store.image(url(file), false));
        // still keeps the first decode alive, so the second cannot get the same address by chance.
        QVERIFY(again && again != still);
    }

    void aReplacedFileIsDecodedAgainAndOnlyTwelveEntriesStay() {
        PhotoStore store;
        const QString file = path("replaced.png");
        QVERIFY(halvesImage(40, 20).save(file));
        const PhotoPtr before = take(store.image(url(file), false));
        QVERIFY(QFile::remove(file));
        // The new picture has the same path but another width, so 60 below shows that the pixels
        // are new and not just the pointer.
        QVERIFY(halvesImage(60, 20).save(file));
        const PhotoPtr after = take(store.image(url(file), false));
        QVERIFY(after && after != before);
        QCOMPARE(after->pixels->width(), 60);

        // Holding on to the photos keeps evicted ones alive, so a photo decoded again cannot turn
        // up at an old address and pass for a cache hit.
        QList<PhotoPtr> first;
        // One file more than fits. The names many0 and many12 and the index 12 below rely on the
        // limit being 12.
        for (int i = 0; i < PhotoStore::countLimit + 1; ++i) {
            const QString name = path(QStringLiteral("many%1.png").arg(i));
            QVERIFY(halvesImage(8, 8).save(name));
            first << take(store.image(url(name), false));
        }
        // The oldest entry made room; the newest is still there.
        QVERIFY(take(store.image(url(path("many0.png")), false)) != first[0]);
        QCOMPARE(take(store.image(url(path("many12.png")), false)), first[12]);
    }
};

QTEST_GUILESS_MAIN(PhotoStoreTest)
#include "tst_photo_store.moc"
