#include "controller/MediaPlayer.h"
#include "controller/MovieMaker.h"
#include "controller/PlayerWarmUp.h"
#include "controller/GstMediaPipeline.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

}  // namespace

// The real player on GStreamer in the headless session.
class GstMediaPlayerTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(makeMovie(dir_.filePath("red.mp4"), "red", 1.0, true));
        QVERIFY(makeMovie(dir_.filePath("blue.mp4"), "blue", 3.0, false));
    }

    // Plays a clip to its end: the end is reported once, for that item, with
    // the last picture still there and in the right colour; the prerolled
    // clip then shows its own first picture inside the cut.
    void playsToTheEndAndReportsThatItemOnly() {
        SystemClock clock;
        MediaPlayer player(std::make_unique<GstMediaPipeline>(), std::make_unique<GstMediaPipeline>(), clock);
        QSignalSpy ends(&player, &MediaPlayer::itemEnded);
        QSignalSpy failures(&player, &MediaPlayer::itemFailed);

        const MediaSource red{QUrl::fromLocalFile(dir_.filePath("red.mp4")), true};
        const MediaSource blue{QUrl::fromLocalFile(dir_.filePath("blue.mp4")), false};
        const auto item = player.install(red);
        player.play();
        player.preroll(blue);

        QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 15000);
        QCOMPARE(ends.at(0).at(0).value<MediaPlayer::Item>(), item);
        QCOMPARE(player.rate(), 0.0);
        QVERIFY(!player.frames().image().isNull());
        const QImage last = player.frames().image();
        QVERIFY2(near(last.pixelColor(last.width() / 2, last.height() / 2), QColor(255, 0, 0)),
                 qPrintable(last.pixelColor(last.width() / 2, last.height() / 2).name()));

        QTRY_VERIFY_WITH_TIMEOUT(player.isPrerolled(blue), 10000);
        const auto next = player.install(blue);
        QVERIFY(next != item);
        const QImage first = player.frames().image();
        QVERIFY2(near(first.pixelColor(first.width() / 2, first.height() / 2), QColor(0, 0, 255)),
                 qPrintable(first.pixelColor(first.width() / 2, first.height() / 2).name()));
        QTest::qWait(300);
        QCOMPARE(ends.count(), 1);
        QCOMPARE(failures.count(), 0);
    }

    // The seek's completion comes from the position, not from its time limit:
    // the limit runs on a clock that never moves here.
    void seekCompletesByPosition() {
        ManualClock clock;
        MediaPlayer player(std::make_unique<GstMediaPipeline>(), std::make_unique<GstMediaPipeline>(), clock);
        const MediaSource blue{QUrl::fromLocalFile(dir_.filePath("blue.mp4")), false};
        player.preroll(blue, 1.5);
        QTRY_VERIFY_WITH_TIMEOUT(player.isPrerolled(blue), 10000);
        player.install(blue);
        std::optional<bool> done;
        player.seek(1.5, [&](bool finished) { done = finished; });
        QTRY_VERIFY_WITH_TIMEOUT(done.has_value(), 10000);
        QVERIFY(*done);
        QVERIFY(std::abs(player.position() - 1.5) <= MediaPlayer::seekTolerance);

        done.reset();
        player.seek(0.5, [&](bool finished) { done = finished; });
        QTRY_VERIFY_WITH_TIMEOUT(done.has_value(), 10000);
        QVERIFY(*done);
        QVERIFY(std::abs(player.position() - 0.5) <= MediaPlayer::seekTolerance);
    }

    // The warm-up is never an item and shows nothing; the first real clip
    // installed after it shows its own picture.
    void warmsUpWithoutShowingAnything() {
        SystemClock clock;
        MediaPlayer player(std::make_unique<GstMediaPipeline>(), std::make_unique<GstMediaPipeline>(), clock);
        QVERIFY(!warmUpClip().isEmpty());
        QCOMPARE(warmUpClip(), warmUpClip());  // written once per process
        warmUp(player);
        const MediaSource hidden{warmUpClip(), false};
        QTRY_VERIFY_WITH_TIMEOUT(player.isPrerolled(hidden), 10000);
        QCOMPARE(player.currentItem(), MediaPlayer::Item(0));
        QVERIFY(player.frames().image().isNull());

        const MediaSource blue{QUrl::fromLocalFile(dir_.filePath("blue.mp4")), false};
        player.install(blue);
        QTRY_VERIFY_WITH_TIMEOUT(!player.frames().image().isNull(), 10000);
        const QImage first = player.frames().image();
        QVERIFY(near(first.pixelColor(first.width() / 2, first.height() / 2), QColor(0, 0, 255)));
    }

  private:
    QTemporaryDir dir_;
};

QTEST_MAIN(GstMediaPlayerTest)
#include "tst_gst_media_player.moc"
