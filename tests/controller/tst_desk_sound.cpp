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

    // A check ahead of the cut (a video on standby) proves the route for the
    // cut; it never stands in for the operator's confirmation of a changed
    // output, and a proof that an output change overtook counts for nothing.
    void aProofAheadOfTheCut_data() {
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<int>("probes");
        QTest::addColumn<bool>("routeTested");
        const int checking = int(SoundState::checking), held = int(SoundState::held),
                  sounding = int(SoundState::sounding);
        QTest::newRow("the standby proves, the cut sounds at once")
            << "standby ok take" << sounding << QString() << 1 << true;
        QTest::newRow("a cut during the proof checks by itself")
            << "standby take ok" << sounding << QString() << 2 << true;
        QTest::newRow("after a change the cut still waits for the operator")
            << "switch standby ok take" << held << SoundText::unconfirmed << 1 << false;
        QTest::newRow("a change during the proof drops it") << "standby switch ok" << -1 << QString() << 1 << false;
        QTest::newRow("a failed proof leaves the check to the cut")
            << "standby fail take" << checking << QString() << 2 << false;
    }
    void aProofAheadOfTheCut() {
        QFETCH(QString, events);
        DeskRig rig;
        Desk& desk = *rig.desk;
        rig.sound->probeAnswer.reset();  // every check is answered by the row
        const Clip clip = rig.add(Clip{.url = sound_});
        for (const QString& event : events.split(' ')) {
            if (event == "standby") {
                desk.queue(Target{.project = rig.projectID(), .clip = clip});
                QTRY_COMPARE(rig.sound->probes, 1);  // the warm-up runs on a later turn
            } else if (event == "take") {
                desk.take(Target{.project = rig.projectID(), .clip = clip});
                QTRY_VERIFY_WITH_TIMEOUT(desk.liveID.get() == clip.id && desk.movie, 10000);
            } else if (event == "ok" || event == "fail") {
                rig.sound->answerProbe(event == "ok");
            } else if (event == "switch") {
                rig.sound->route = SoundRoute{QAudioDevice(), "hdmi_out", std::nullopt, "HdmiOut"};
                desk.followAudioOutput();
            }
            QCoreApplication::processEvents();
        }
        QFETCH(int, state);
        if (state >= 0) {
            QCOMPARE(int(soundState(bool(desk.movie), true, desk.soundHold->has_value(), desk.checkingSound,
                                    desk.pictureOnly)),
                     state);
        }
        QTEST(desk.soundHold->value_or(QString()), "hold");
        QTEST(rig.sound->probes, "probes");
        QFETCH(bool, routeTested);
        QCOMPARE(desk.testedRoute.has_value() && desk.testedRoute == desk.route, routeTested);
        if (state == int(SoundState::sounding)) QVERIFY(rig.livePlaying() && rig.livePipeline().withSound);
        // Whatever the sound waits for, the first picture stands installed, silent and paused.
        if (state == int(SoundState::checking) || state == int(SoundState::held)) {
            QVERIFY(desk.player.currentItem() && desk.paused.get() && desk.player.isMuted());
            QCOMPARE(desk.player.currentSource()->sound, false);
        }
    }
};

QTEST_MAIN(DeskSoundTest)
#include "tst_desk_sound.moc"
