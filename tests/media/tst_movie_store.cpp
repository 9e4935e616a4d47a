/*
 * Runs MovieStore on small movies made with ffmpeg: what it prepares, what it refuses, when it
 * answers from its cache and which frame it gives for a time. The orientation and request-time
 * arithmetic is tested apart, on plain numbers. initTestCase writes the shared movies once; later
 * tests read them and put copies or further movies under names of their own. Tests that need a
 * store build a fresh one, and a refusal reaches them as a ShowError thrown out of the future.
 */
#include "base/ShowError.h"
#include "media/MovieOrientation.h"
#include "media/MovieStore.h"

#include "media/MediaFiles.h"

#include <QtTest>

using namespace media_files;

class MovieStoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    static QUrl url(const QString& file) { return QUrl::fromLocalFile(file); }

    // The prepared movie, or the sentence of the ShowError that refused it.
    static std::pair<MoviePtr, QString> prepare(MovieStore& store, const QString& file) {
        QFuture<MoviePtr> future = store.prepare(url(file));
        try {
            // waitForFinished rethrows an exception stored in the future, as result does, so both
            // must stay inside the try block.
            future.waitForFinished();
            return {future.result(), {}};
        } catch (const ShowError& error) {
            return {nullptr, error.message()};
        }
    }
    // A missing frame becomes a null QImage, so callers have to check isNull or the size before
    // they read pixels.
    static QImage frame(const MoviePtr& movie, double seconds) {
        QFuture<std::optional<QImage>> future = movie->frame(seconds);
        future.waitForFinished();
        return future.result().value_or(QImage());
    }
    // The frame number a counting movie's picture shows: its luma, back from full-range grey.
    static int frameNumber(const QImage& image) {
        // Undoes luma = 16 + 3N, the pattern written out for the short picture track below. Frame
        // 25 has luma 91, which becomes grey 75 * 255 / 219 = 87 in full range; 87 * 219 / 255 / 3
        // = 24.9 rounds back to 25. Row 16 is read, so the picture must be at least 17 pixels
        // high.
        return qRound(qGray(image.pixel(image.width() / 2, 16)) * 219.0 / 255.0 / 3.0);
    }

  private slots:
    // QtTest runs this once before the tests, and runs none of them if a check here fails. The
    // order matters: the turned, truncated and damaged movies are derived from ones made above
    // them.
    void initTestCase() {
        QVERIFY(countingMovie(path("sound.mp4"), 2.5, true));
        QVERIFY(countingMovie(path("silent.mp4"), 2.5, false));
        QVERIFY(halvesMovie(path("halves.mp4"), 64, 32));
        QVERIFY(rotatedCopy(path("halves.mp4"), path("turned.mp4"), 90));
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", "-c:a", "aac", path("tone.m4a")}));
        // Without fast start the index sits at the end: cut it off.
        QFile::copy(path("sound.mp4"), path("truncated.mp4"));
        QFile truncated(path("truncated.mp4"));
        QVERIFY(truncated.resize(truncated.size() / 2));
        QVERIFY(damagedCopy(path("sound.mp4"), path("damaged.mp4")));
        // Decodes the audio track alone. If this passes, the later refusal of damaged.mp4 can be
        // put down to its picture.
        QVERIFY(ffmpeg({"-i", path("damaged.mp4"), "-map", "0:a", "-f", "null", "-"}));  // the sound is whole
        QFile junk(path("junk.mp4"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The bytes are sure to be on disk once junk is destroyed at the end of this function,
        // before a test opens the file.
        junk.write(QByteArray(4096, 'x'));
    }

    void preparesWhatThePlayerNeeds() {
        MovieStore store;
        const auto [withSound, error] = prepare(store, path("sound.mp4"));
        QVERIFY2(withSound, qPrintable(error));
        QVERIFY(withSound->hasAudio);
        QVERIFY(qAbs(withSound->length - 2.5) < 0.1);
        QCOMPARE(withSound->full, url(path("sound.mp4")));
        QCOMPARE(withSound->picture, withSound->full);
        QVERIFY(withSound->transform.isIdentity());
        // Compares pointers, not contents: asking again for an unchanged file must give back the
        // very same movie.
        QCOMPARE(prepare(store, path("sound.mp4")).first, withSound);

        const MoviePtr silent = prepare(store, path("silent.mp4")).first;
        QVERIFY(silent && !silent->hasAudio);
    }

    // Two movies asked for together load side by side; each is then served
    // from the cache.
    void preparationsOverlap() {
        MovieStore store;
        QFuture<MoviePtr> first = store.prepare(url(path("sound.mp4")));
        QFuture<MoviePtr> second = store.prepare(url(path("silent.mp4")));
        // Both loads were requested before the first wait, so neither request depends on the other
        // having ended. Each result() blocks until its own load is done.
        const MoviePtr sound = first.result(), silent = second.result();
        QVERIFY(sound && silent && sound != silent);
        QCOMPARE(prepare(store, path("sound.mp4")).first, sound);
        QCOMPARE(prepare(store, path("silent.mp4")).first, silent);
    }

    void refusesWhatCannotBePlayed_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("sentence");
        // Sentences are compared in full, so a change of wording in the store has to be made here
        // as well.
        const QString unplayable = QStringLiteral("视频无法播放，请检查文件或编码。");
        QTest::newRow("sound only") << "tone.m4a" << unplayable;
        QTest::newRow("truncated") << "truncated.mp4" << unplayable;
        QTest::newRow("no movie at all") << "junk.mp4" << unplayable;
        // The sound of this movie decodes without error, so the refusal must come from the picture
        // and has its own sentence.
        QTest::newRow("picture damaged, sound intact") << "damaged.mp4" << QStringLiteral("无法读取视频画面。");
        QTest::newRow("missing") << "missing.mp4" << QStringLiteral("找不到视频文件。");
    }
    void refusesWhatCannotBePlayed() {
        QFETCH(QString, file);
        QFETCH(QString, sentence);
        MovieStore store;
        const auto [movie, error] = prepare(store, path(file));
        QVERIFY(!movie);
        QCOMPARE(error, sentence);
    }

    void aFileGoneOrReplacedIsNotServedFromTheCache() {
        MovieStore store;
        QVERIFY(QFile::copy(path("silent.mp4"), path("moving.mp4")));
        const MoviePtr first = prepare(store, path("moving.mp4")).first;
        QVERIFY(first);
        QVERIFY(QFile::remove(path("moving.mp4")));
        // The store has this movie from the call above, yet must notice that the file is gone and
        // refuse it like one it never saw.
        QCOMPARE(prepare(store, path("moving.mp4")).second, QStringLiteral("找不到视频文件。"));
        QVERIFY(QFile::copy(path("sound.mp4"), path("moving.mp4")));
        const MoviePtr second = prepare(store, path("moving.mp4")).first;
        // first is still held here, so its address cannot be reused and a different pointer does
        // prove a new movie.
        QVERIFY(second && second != first && second->hasAudio);
    }

    void aRotatedMovieIsTurnedUpright() {
        MovieStore store;
        const MoviePtr movie = prepare(store, path("turned.mp4")).first;
        QVERIFY(movie);
        // The display matrix turns the frame a quarter counter-clockwise, as ffmpeg shows it.
        QCOMPARE(movie->transform.mapRect(QRectF(0, 0, 64, 32)), QRectF(0, 0, 32, 64));
        // For the 64 x 32 frame the turn takes (x, y) to (y, 64 - x), so (8, 16) lands on (16,
        // 56), in the lower half.
        QVERIFY(movie->transform.map(QPointF(8, 16)).y() > 32);  // the red left half goes down
        const QImage still = frame(movie, 0.5);
        QCOMPARE(still.size(), QSize(32, 64));
        // The still arrives already turned, unlike the stored frame: the blue right half is on top
        // and the red left half at the bottom. A caller must not apply the transform to it again.
        QVERIFY(isBlue(still.pixel(16, 8)));
        QVERIFY(isRed(still.pixel(16, 56)));
    }

    void framesComeFromTheRequestedTime_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("number");
        // Times before the start and NaN must give the first frame instead of failing.
        QTest::newRow("start") << 0.0 << 0;
        QTest::newRow("before the start") << -3.0 << 0;
        QTest::newRow("not a number") << qQNaN() << 0;
        // At 25 frames a second, 1.0 s is frame 25, and 2.2 s in the next row is frame 55.
        QTest::newRow("between key frames") << 1.0 << 25;
        QTest::newRow("after the second key frame") << 2.2 << 55;
        // 2.5 s long: 0.15 s before the end is 2.35 s, the frame at 2.36 s.
        QTest::newRow("past the end") << 99.0 << 59;
    }
    void framesComeFromTheRequestedTime() {
        QFETCH(double, seconds);
        QFETCH(int, number);
        MovieStore store;
        const MoviePtr movie = prepare(store, path("silent.mp4")).first;
        QVERIFY(movie);
        const QImage still = frame(movie, seconds);
        QVERIFY(!still.isNull());
        // Neighbouring frames differ by just three steps of luma, so one number either way is
        // allowed for losses in encoding and colour conversion. The message prints the number
        // actually seen.
        QVERIFY2(qAbs(frameNumber(still) - number) <= 1, qPrintable(QString::number(frameNumber(still))));
    }

    void aVideoTrackShorterThanTheMovieEndsOnItsLastFrame() {
        // One second of picture at 25 frames a second, numbered 0 to 24, under three seconds of
        // sound. Luma climbs from 16 to 16 + 24 * 3 = 88, which frameNumber can read back.
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", "nullsrc=s=64x32:r=25:d=1,geq=lum='16+N*3':cb=128:cr=128", "-f", "lavfi",
                        "-i", "sine=duration=3", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac",
                        path("short-picture.mp4")}));
        MovieStore store;
        const MoviePtr movie = prepare(store, path("short-picture.mp4")).first;
        // The length has to follow the longer sound track; a length of 1 s would pull the request
        // below back into the picture.
        QVERIFY(movie && movie->length > 2.5);
        // 2.5 s lies inside the movie but 1.5 s after the last picture, so there is no frame at
        // that time and number 24 must stand in.
        const QImage last = frame(movie, 2.5);
        QVERIFY(!last.isNull());
        QVERIFY(qAbs(frameNumber(last) - 24) <= 1);
    }

    void framesAreAtMostFullHd() {
        QVERIFY(halvesMovie(path("large.mp4"), 2560, 1440));
        MovieStore store;
        const MoviePtr movie = prepare(store, path("large.mp4")).first;
        QVERIFY(movie);
        const QImage still = frame(movie, 0);
        // 2560 x 1440 scaled by 0.75 in both directions. The halves then meet at x = 960, and the
        // two sampled points lie well away from that edge.
        QCOMPARE(still.size(), QSize(1920, 1080));
        QVERIFY(isRed(still.pixel(100, 500)) && isBlue(still.pixel(1800, 500)));
    }

    void orientationArithmetic_data() {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QSize>("oriented");
        QTest::addColumn<QPointF>("corner");  // where the stored (0, 0) lands
        QTest::newRow("none") << 0.0 << QSize(1920, 1080) << QPointF(0, 0);
        // Rotation about the origin alone would put the picture at x from -1080 to 0. A shift by
        // 1080 brings it back, which takes the stored (0, 0) to (1080, 0).
        QTest::newRow("quarter") << 90.0 << QSize(1080, 1920) << QPointF(1080, 0);
        QTest::newRow("half") << 180.0 << QSize(1920, 1080) << QPointF(1920, 1080);
        QTest::newRow("three quarters as -90") << -90.0 << QSize(1080, 1920) << QPointF(0, 1920);
    }
    void orientationArithmetic() {
        QFETCH(double, degrees);
        QFETCH(QSize, oriented);
        QFETCH(QPointF, corner);
        const QSize stored(1920, 1080);
        QCOMPARE(orientedSize(stored, degrees), oriented);
        const QTransform transform = orientationTransform(degrees, stored);
        // The whole stored picture must land on a rectangle that starts at the origin, with no
        // part at negative coordinates.
        QCOMPARE(transform.mapRect(QRectF(QPointF(0, 0), QSizeF(stored))), QRectF(QPointF(0, 0), QSizeF(oriented)));
        QCOMPARE(transform.map(QPointF(0, 0)), corner);
    }

    void requestTimes_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("at");
        QTest::newRow("inside") << 1.0 << 10.0 << 1.0;
        // Requests stay 0.15 s clear of the end: 10 - 0.15 = 9.85.
        QTest::newRow("at the end") << 10.0 << 10.0 << 9.85;
        QTest::newRow("negative") << -1.0 << 10.0 << 0.0;
        // 0.1 - 0.15 is negative, so the upper limit itself has to be held at 0.
        QTest::newRow("shorter than the margin") << 0.05 << 0.1 << 0.0;
        // A NaN length gives no upper limit to work with, and the request falls back to the start
        // although 3.0 is a valid time.
        QTest::newRow("unknown length") << 3.0 << qQNaN() << 0.0;
    }
    void requestTimes() {
        QFETCH(double, seconds);
        QFETCH(double, length);
        QFETCH(double, at);
        // qFuzzyCompare works relative to the size of its arguments and is of no use when one of
        // them is 0. Adding 1 to both sides keeps the rows that expect 0.0 meaningful.
        QVERIFY(qFuzzyCompare(frameRequestTime(seconds, length) + 1, at + 1));
    }
};

QTEST_GUILESS_MAIN(MovieStoreTest)
#include "tst_movie_store.moc"
