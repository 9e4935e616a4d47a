/*
 * Drives a MediaPlayer over two fake pipelines and a manual clock, so loading, failure, end of
 * media and elapsed time happen only when a test says so. The player keeps one pipeline live and
 * the other spare; preroll loads the spare, and install makes it the live one while the old one is
 * paused and stopped later. Each fake logs its calls into a list of the Rig, which shows what a
 * cut did to either pipeline. Some results arrive through the event loop, so those checks use QTRY
 * macros, which keep it running while they wait.
 */
#include "controller/FakeMediaPipeline.h"
#include "controller/MediaPlayer.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QStringList reloadingCalls{"setSource", "stop", "delete"};

// True when the log holds a call that loads, stops or destroys a pipeline, the work a cut must not
// do.
bool reloads(const QStringList& calls) {
    return std::any_of(calls.begin(), calls.end(), [](const QString& c) { return reloadingCalls.contains(c); });
}

// The player is declared last and so destroyed first, while the clock and the call logs it was
// given still exist. The pointers in pipes do not own the fakes; the player does.
struct Rig {
    ManualClock clock;
    QStringList calls[2];
    FakeMediaPipeline* pipes[2];
    std::unique_ptr<MediaPlayer> player;

    Rig() {
        auto a = std::make_unique<FakeMediaPipeline>(&calls[0]);
        auto b = std::make_unique<FakeMediaPipeline>(&calls[1]);
        pipes[0] = a.get();
        pipes[1] = b.get();
        player = std::make_unique<MediaPlayer>(std::move(a), std::move(b), clock);
    }
    // Looked up on every call, because install swaps the pipelines. A reference taken earlier
    // stays with the pipeline that was live then.
    FakeMediaPipeline& live() { return *pipes[player->livePipeline()]; }
    int liveIndex() const { return player->livePipeline(); }
};

// The second member asks for sound; the cut without a preroll passes false and expects withSound
// to be off.
const MediaSource first{QUrl::fromLocalFile("/show/first.mp4"), true};
const MediaSource second{QUrl::fromLocalFile("/show/second.mp4"), true};

}  // namespace

class MediaPlayerTest : public QObject {
    Q_OBJECT
  private slots:
    // The cut to a prerolled movie touches the live pipeline only with pause,
    // shows the prerolled picture inside the cut, and retires the old pipeline later.
    void cutToPrerolledMovieNeverReloadsTheLivePipeline() {
        Rig rig;
        rig.player->install(first);
        rig.live().finishLoading();
        rig.player->play();
        const int outgoing = rig.liveIndex();

        rig.player->preroll(second, 2.5);
        // The indices are 0 and 1, so 1 - outgoing is always the other pipeline.
        FakeMediaPipeline& spare = *rig.pipes[1 - outgoing];
        QCOMPARE(spare.source, second.url);
        QCOMPARE(spare.requested, 2.5);
        QVERIFY(spare.muted);
        spare.finishLoading();
        QTRY_VERIFY(rig.player->isPrerolled(second));

        // Emptied after the preroll, whose own loading would otherwise count as a reload during
        // the cut.
        rig.calls[outgoing].clear();
        rig.calls[1 - outgoing].clear();
        QSignalSpy pictures(&rig.player->frames(), &VideoFanOut::imageChanged);
        const auto item = rig.player->install(second);

        QVERIFY2(!reloads(rig.calls[outgoing]), qPrintable(rig.calls[outgoing].join(',')));
        QVERIFY2(!reloads(rig.calls[1 - outgoing]), "the prerolled pipeline was loaded again");
        QCOMPARE(rig.calls[outgoing], QStringList{"pause"});
        QCOMPARE(rig.liveIndex(), 1 - outgoing);
        QCOMPARE(rig.player->currentItem(), item);
        QCOMPARE(pictures.count(), 1);
        QCOMPARE(rig.player->frames().image().pixelColor(0, 0), QColor(Qt::red));

        // The stop waits for the clock: before this advance the log held only the pause.
        rig.clock.advance(MediaPlayer::retireDelay);
        QCOMPARE(rig.calls[outgoing], QStringList({"pause", "stop"}));
    }

    // Without a preroll the new source loads on the spare pipeline; the live one is still only paused.
    void cutWithoutPrerollLoadsTheSparePipeline() {
        Rig rig;
        rig.player->install(first);
        rig.live().finishLoading();
        rig.player->play();
        const int outgoing = rig.liveIndex();
        rig.calls[outgoing].clear();

        rig.player->install(MediaSource{second.url, false});
        QCOMPARE(rig.calls[outgoing], QStringList{"pause"});
        QCOMPARE(rig.live().source, second.url);
        QVERIFY(!rig.live().withSound);
        // The earlier play() does not carry over to the new item, which stays paused until play()
        // is called again.
        QVERIFY(!rig.live().playing);
    }

    void endAndFailureAreReportedForTheCurrentItemOnly() {
        Rig rig;
        QSignalSpy ends(rig.player.get(), &MediaPlayer::itemEnded);
        QSignalSpy failures(rig.player.get(), &MediaPlayer::itemFailed);
        const auto old = rig.player->install(first);
        // Taken before the second install, after which live() would return the other pipeline.
        FakeMediaPipeline& oldPipe = rig.live();
        const auto current = rig.player->install(second);
        QVERIFY(current != old);

        oldPipe.reachEnd();
        oldPipe.fail("gone");
        QCOMPARE(ends.count(), 0);
        QCOMPARE(failures.count(), 0);

        rig.live().reachEnd();
        QCOMPARE(ends.count(), 1);
        QCOMPARE(ends.at(0).at(0).value<MediaPlayer::Item>(), current);

        rig.player->clear();
        // Item 0 means that nothing is installed, and the position is then NaN rather than 0,
        // which would be a real position.
        QCOMPARE(rig.player->currentItem(), MediaPlayer::Item(0));
        QVERIFY(std::isnan(rig.player->position()));
    }

    // A preroll that failed reports its failure for the item it becomes.
    void failedPrerollIsReportedWhenInstalled() {
        Rig rig;
        QSignalSpy failures(rig.player.get(), &MediaPlayer::itemFailed);
        rig.player->preroll(first);
        // With nothing installed yet, the first preroll goes to pipeline 0.
        rig.pipes[0]->fail("bad codec");
        const auto item = rig.player->install(first);
        // The failure happened before the item existed, so it has to be kept and reported under
        // the id that install returns.
        QTRY_COMPARE(failures.count(), 1);
        QCOMPARE(failures.at(0).at(0).value<MediaPlayer::Item>(), item);
        QCOMPARE(failures.at(0).at(1).toString(), QString("bad codec"));
    }

    void seekCompletesWithinToleranceOrAfterTimeout_data() {
        QTest::addColumn<double>("reported");
        QTest::addColumn<double>("wait");
        QTest::addColumn<bool>("finished");
        QTest::newRow("at target") << 12.0 << 0.0 << true;
        QTest::newRow("within tolerance") << 12.0 + MediaPlayer::seekTolerance / 2 << 0.0 << true;
        // 3.0 is 9 seconds off the target of 12.0, so only the timeout ends this seek. It still
        // reports true: false is kept for seeks that were interrupted.
        QTest::newRow("elsewhere, timed out") << 3.0 << MediaPlayer::seekTimeout << true;
    }
    void seekCompletesWithinToleranceOrAfterTimeout() {
        QFETCH(double, reported);
        QFETCH(double, wait);
        QFETCH(bool, finished);
        Rig rig;
        rig.player->install(first);
        // An optional tells a callback that has not run yet from one that reported false.
        std::optional<bool> result;
        rig.player->seek(12.0, [&](bool f) { result = f; });
        QCOMPARE(rig.live().requested, 12.0);
        rig.live().reach(reported);
        rig.clock.advance(wait);
        QVERIFY(!result);  // never inside the caller's own call
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, finished);
    }

    // Each seek ends for a different reason: 5 by the seek to 6, 6 by install, 7 by clear, and 8
    // because nothing is installed. Every callback must still run exactly once, with false.
    void seekIsInterruptedByTheNextSeekInstallOrClear() {
        Rig rig;
        rig.player->install(first);
        QList<bool> results;
        rig.player->seek(5, [&](bool f) { results << f; });
        rig.player->seek(6, [&](bool f) { results << f; });
        rig.player->install(second);
        rig.player->seek(7, [&](bool f) { results << f; });
        rig.player->clear();
        rig.player->seek(8, [&](bool f) { results << f; });
        QTRY_COMPARE(results.size(), 4);
        QCOMPARE(results, QList<bool>({false, false, false, false}));
        // An interrupted seek must also drop its timeout, or it would be counted here as well.
        QCOMPARE(rig.clock.pendingCount(), 2);  // only the two retirements
    }

    void levelsFollowTheLivePipelineAndSpareStaysMuted() {
        Rig rig;
        // Volume and device are set before anything is installed, so the player has to remember
        // them and apply them to the pipeline that goes live.
        rig.player->setVolume(0.5f);
        rig.player->setAudioDevice("hdmi");
        rig.player->install(first);
        QCOMPARE(rig.live().volume, 0.5f);
        QCOMPARE(rig.live().device, QByteArray("hdmi"));
        QVERIFY(!rig.live().muted);
        rig.player->preroll(second);
        // The spare is muted while the live pipeline is not, so a preroll cannot be heard over the
        // current item.
        QVERIFY(rig.pipes[1 - rig.liveIndex()]->muted);
        rig.player->setMuted(true);
        QVERIFY(rig.live().muted);
    }
};

QTEST_MAIN(MediaPlayerTest)
#include "tst_media_player.moc"
