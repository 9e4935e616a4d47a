#include "controller/GstMediaPipeline.h"
#include "controller/MediaPlayer.h"
#include "controller/MovieMaker.h"
#include "controller/PlayerWarmUp.h"
#include "controller/PulseSinks.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <gst/gst.h>

#include <atomic>
#include <set>

namespace {

bool near(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

QColor centre(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// A scripted sound sink: PulseAudio's own, offering its clock and taking
// part in no preroll, behind a pad that holds back every sample until the
// test opens it. Its clock cannot run before samples play, so a pipeline on
// that clock would show its first picture and never move.
struct SoundGate {
    std::atomic<bool> offered{false};  // a sample waits at the closed pad
    GstElement* sink = nullptr;
    GstPad* pad = nullptr;
    gulong probe = 0;

    GstMediaPipeline::AudioSinkMaker maker() {
        return [this](const QByteArray& device) {
            sink = GstMediaPipeline::pulseSink(device);
            g_object_set(sink, "provide-clock", TRUE, "async", FALSE, nullptr);
            pad = gst_element_get_static_pad(sink, "sink");
            probe = gst_pad_add_probe(
                pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BLOCK),
                [](GstPad*, GstPadProbeInfo*, gpointer gate) {
                    static_cast<SoundGate*>(gate)->offered = true;
                    return GST_PAD_PROBE_OK;  // stays blocked
                },
                this, nullptr);
            return sink;
        };
    }
    void open() {
        if (pad && probe) gst_pad_remove_probe(pad, std::exchange(probe, 0));
    }
    ~SoundGate() {
        open();
        if (pad) gst_object_unref(pad);
    }
};

}  // namespace

// The real player on GStreamer in the headless session.
class GstMediaPlayerTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(makeMovie(dir_.filePath("red.mp4"), "red", 1.0, true));
        QVERIFY(makeMovie(dir_.filePath("blue.mp4"), "blue", 3.0, false));
        QVERIFY(makeMovie(dir_.filePath("tone.mp4"), "testsrc2", 8.0, true));
    }

    // The picture runs on the system clock: its frames move while the sound
    // sink has been given no sample at all, and the pipeline's clock is not
    // the one that sink offers.
    void theFirstMovingFrameDoesNotWaitForTheSoundSink() {
        SoundGate gate;
        auto gated = std::make_unique<GstMediaPipeline>(gate.maker());
        GstMediaPipeline& pipeline = *gated;
        SystemClock clock;
        MediaPlayer player(std::move(gated), std::make_unique<GstMediaPipeline>(), clock);
        std::set<qint64> moments;
        connect(&pipeline, &MediaPipeline::frameArrived, this,
                [&](const QVideoFrame& frame) { moments.insert(frame.startTime()); });
        int published = 0;
        connect(&player.frames(), &VideoFanOut::imageChanged, this, [&] { ++published; });

        player.install(MediaSource{QUrl::fromLocalFile(dir_.filePath("tone.mp4")), true});
        player.play();
        // Waits for three pictures of different instants on the fan-out.
        QTRY_VERIFY_WITH_TIMEOUT(moments.size() >= 3 && published >= 3, 10000);
        QVERIFY(gate.offered);
        QVERIFY(gate.sink);

        GstClock* used = pipeline.pipelineClock();
        GstClock* system = gst_system_clock_obtain();
        GstClock* offered = gst_element_provide_clock(gate.sink);
        QVERIFY(used);
        QVERIFY(offered);
        QCOMPARE(used, system);
        QVERIFY(used != offered);
        gst_object_unref(used);
        gst_object_unref(system);
        gst_object_unref(offered);
        gate.open();
    }

    // A new sound device takes a fresh pipeline, which plays on from where the
    // old one was, on that device only.
    void aNewSoundDeviceTakesOverWhereThePictureWas() {
        SystemClock clock;
        MediaPlayer player(std::make_unique<GstMediaPipeline>(), std::make_unique<GstMediaPipeline>(), clock);
        player.setAudioDevice("main_out");
        player.install(MediaSource{QUrl::fromLocalFile(dir_.filePath("tone.mp4")), true});
        player.setMuted(false);
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 1.0 && sinksInUse().contains("main_out"), 10000);
        QVERIFY(!sinksInUse().contains("hdmi_out"));

        const double before = player.position();
        player.setAudioDevice("hdmi_out");
        QCOMPARE(player.rate(), 1.0);
        QVERIFY(player.position() >= before - 0.1);
        // Waits for the old pipeline to go and the new one to sound.
        QTRY_VERIFY_WITH_TIMEOUT(sinksInUse().contains("hdmi_out") && !sinksInUse().contains("main_out"), 10000);
        QVERIFY(player.position() >= before - 0.1);
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > before + 0.5, 10000);
        QCOMPARE(player.rate(), 1.0);
    }

    // Pictures come out in their own colours: standard definition is read
    // as BT.601, HD by its BT.709 tag.
    void readsEachPictureWithItsOwnMatrix_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("SD red") << "320x180"
                                << "red" << QColor(255, 0, 0);
        QTest::newRow("SD green") << "320x180"
                                  << "lime" << QColor(0, 255, 0);
        QTest::newRow("HD red") << "1280x720"
                                << "red" << QColor(255, 0, 0);
        QTest::newRow("HD green") << "1280x720"
                                  << "lime" << QColor(0, 255, 0);
    }
    void readsEachPictureWithItsOwnMatrix() {
        QFETCH(QString, size);
        QFETCH(QString, colour);
        QFETCH(QColor, expected);
        const QString path = dir_.filePath(colour + size + ".mp4");
        QVERIFY(makeMovie(path, colour, 1.0, false, size));
        SystemClock clock;
        MediaPlayer player(std::make_unique<GstMediaPipeline>(), std::make_unique<GstMediaPipeline>(), clock);
        player.install(MediaSource{QUrl::fromLocalFile(path), false});
        QTRY_VERIFY_WITH_TIMEOUT(!player.frames().image().isNull(), 10000);
        QVERIFY2(near(centre(player.frames().image()), expected), qPrintable(centre(player.frames().image()).name()));
    }

    // A file that cannot play fails its item with a sentence naming it.
    void failsWithASentenceNamingTheFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
        QTest::addColumn<QString>("sentence");
        QTest::newRow("missing") << "gone.mp4" << QByteArray() << "无法读取「gone.mp4」。";
        QTest::newRow("not a movie") << "notes.mp4" << QByteArray(4096, 'x')
                                     << "「notes.mp4」的内容无法解码，文件可能已损坏。";
    }
    void failsWithASentenceNamingTheFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, sentence);
        const QString path = dir_.filePath(name);
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        SystemClock clock;
        MediaPlayer player(std::make_unique<GstMediaPipeline>(), std::make_unique<GstMediaPipeline>(), clock);
        QSignalSpy failures(&player, &MediaPlayer::itemFailed);
        const auto item = player.install(MediaSource{QUrl::fromLocalFile(path), true});
        QTRY_VERIFY_WITH_TIMEOUT(!failures.isEmpty(), 10000);
        QCOMPARE(failures.at(0).at(0).value<MediaPlayer::Item>(), item);
        QCOMPARE(failures.at(0).at(1).toString(), sentence);
        QCOMPARE(player.status(), MediaPlayer::Status::failed);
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
