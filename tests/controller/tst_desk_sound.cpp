#include "controller/DeskRig.h"
#include "controller/MovieMaker.h"

#include <QtTest>

// A cut video and its sound output: holds on every doubt, the device check
// and its limit, the stall watchdog, and the end of the item.
class DeskSoundTest : public QObject {
    Q_OBJECT

    QTemporaryDir media_;
    QUrl silent_, sound_;

    // Cuts `url` and waits until it is live.
    Clip cut(DeskRig& rig, const QUrl& url, EndMode end = EndMode::hold) {
        const Clip clip = rig.add(Clip{.url = url, .end = end});
        rig.desk->play(clip, rig.projectID());
        [&] { QTRY_COMPARE_WITH_TIMEOUT(rig.desk->liveID.get(), std::optional(clip.id), 10000); }();
        return clip;
    }

  private slots:
    void initTestCase() {
        QVERIFY(makeMovie(media_.filePath("silent.mp4"), "blue", 2, false));
        QVERIFY(makeMovie(media_.filePath("sound.mp4"), "green", 2, true));
        silent_ = QUrl::fromLocalFile(media_.filePath("silent.mp4"));
        sound_ = QUrl::fromLocalFile(media_.filePath("sound.mp4"));
    }

    void outputChangeHoldsTheVideoAndTheNextTakeWaits() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        cut(rig, sound_);
        QTRY_VERIFY(rig.livePlaying());
        rig.livePipeline().reach(0.8);
        desk.readingPosition = true;

        rig.sound->route = SoundRoute{QAudioDevice(), "hdmi_out", std::nullopt, "HdmiOut"};
        desk.followAudioOutput();
        QCOMPARE(desk.soundHold.get(), std::optional(SoundText::changed));
        QVERIFY(desk.paused.get() && desk.player.isMuted() && !rig.livePipeline().playing);
        QCOMPARE(desk.savedPosition, 0.8);
        QCOMPARE(desk.outputName.get(), QStringLiteral("HdmiOut"));

        cut(rig, sound_);
        QCOMPARE(desk.soundHold.get(), std::optional(SoundText::unconfirmed));
        QCOMPARE(desk.player.currentSource()->sound, false);  // the silent picture stands paused
        QCOMPARE(rig.sound->probes, 1);
    }

    void deviceCheckFailsOrRunsOutOfTime() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        rig.sound->probeAnswer = false;
        cut(rig, sound_);
        QTRY_COMPARE(desk.soundHold.get(), std::optional(SoundText::wontStart));
        QVERIFY(desk.needsSoundConfirmation);

        DeskRig slow;
        slow.sound->probeAnswer.reset();  // the device never answers
        cut(slow, sound_);
        QVERIFY(slow.desk->checkingSound.get());
        slow.clock.advance(Desk::soundCheckLimit);
        QCOMPARE(slow.desk->soundHold.get(), std::optional(SoundText::timedOut));
        QVERIFY(!slow.desk->checkingSound.get());
        slow.sound->answerProbe(true);  // too late: dropped
        QCoreApplication::processEvents();
        QCOMPARE(slow.desk->soundHold.get(), std::optional(SoundText::timedOut));

        // The only device goes away: the next audible take waits for confirmation.
        DeskRig unplugged;
        unplugged.sound->route.reset();
        unplugged.desk->followAudioOutput();
        QCOMPARE(unplugged.desk->outputName.get(), QStringLiteral("未连接"));
        cut(unplugged, sound_);
        QCOMPARE(unplugged.desk->soundHold.get(), std::optional(SoundText::unconfirmed));
        // Without any device to check, the check itself holds.
        unplugged.desk->prepareSound();
        QCOMPARE(unplugged.desk->soundHold.get(), std::optional(SoundText::noOutput));
    }

    void stalledPlaybackIsHeld() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        cut(rig, silent_);
        QTRY_VERIFY(rig.livePlaying());
        // Moving more than 0.08 s every poll keeps it going.
        for (int i = 1; i <= 10; ++i) {
            rig.livePipeline().reach(0.1 * i);
            rig.clock.advance(0.4);
        }
        QVERIFY(!desk.soundHold.get());
        // Then it stands still for 3 s.
        rig.clock.advance(3.2);
        QCOMPARE(desk.soundHold.get(), std::optional(SoundText::stalled));
        QVERIFY(desk.paused.get());
    }

    void theEndOfTheCurrentItemAppliesItsEndMode() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip held = cut(rig, silent_);
        QTRY_VERIFY(rig.livePlaying());
        const MediaPlayer::Item item = desk.player.currentItem();
        desk.itemEnded(item + 1);  // another item's end
        QVERIFY(!desk.ended.get());
        rig.livePipeline().reachEnd();
        QVERIFY(desk.ended.get() && desk.paused.get());
        QCOMPARE(desk.liveID.get(), std::optional(held.id));

        const Clip black = cut(rig, silent_, EndMode::black);
        QTRY_VERIFY(rig.livePlaying());
        desk.setPending(QUuid::createUuid());  // a take in preparation: the end waits
        rig.livePipeline().reachEnd();
        QVERIFY(desk.liveID.get());
        desk.setPending(std::nullopt);
        rig.livePipeline().reachEnd();
        QVERIFY(!desk.liveID.get());
        QCOMPARE(desk.finishedCue.get(), std::optional(black.id));
    }
};

QTEST_MAIN(DeskSoundTest)
#include "tst_desk_sound.moc"
