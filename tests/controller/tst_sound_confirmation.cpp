/*
 * Plays scripted events against a Desk and checks when a video may sound, when it is held and what
 * the hold says. A scenario is a line of words; transitions splits it, and run() turns each word
 * into a call on the desk, the fake outputs, the fake pipeline or the rig's clock, then lets
 * queued work finish before the next. Only after the last word are state, hold sentence, number of
 * probes and playback compared with the row. The two movies are made once and shared, while each
 * scenario gets a new DeskRig.
 */
#include "controller/DeskRig.h"
#include "controller/MovieMaker.h"

#include <QtTest>

namespace {

// Lets queued completions, awaited futures and listener hops run.
void settle() {
    // A handler may post further events, so one pass need not reach the end of a chain. If a chain
    // grows past these six passes, the next event meets a desk still at work.
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
}

SoundRoute routeOf(const QString& uid) {
    return SoundRoute{QAudioDevice(), uid, std::nullopt, uid};
}

}  // namespace

// The sound-output confirmation as one transition table: each row drives a
// controller through a scenario of events on the recording player, the
// scripted outputs with hand-answered device checks, and the manual clock.
class SoundConfirmationTest : public QObject {
    Q_OBJECT

    QTemporaryDir media_;
    QUrl silent_, sound_;

    void cut(DeskRig& rig, const QUrl& url) {
        const Clip clip = rig.add(Clip{.url = url});
        rig.desk->play(clip, rig.projectID());
        // Each call adds a clip of its own, so waiting for its id tells a second take of the same
        // file from the first. The wait runs in real time, not on the rig's clock. On a timeout
        // the macro returns from the lambda alone, so the failure is recorded and the scenario
        // goes on.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(rig.desk->liveID.get(), std::optional(clip.id), 10000); }();
        settle();
    }

    // Null until a pipeline is live. The move, end and itemFail events need one, so a scenario
    // must put a take before them.
    FakeMediaPipeline* live(DeskRig& rig) {
        return rig.desk->player.livePipeline() < 0 ? nullptr : &rig.livePipeline();
    }

    void run(DeskRig& rig, const QString& event) {
        Desk& desk = *rig.desk;
        const QString name = event.section(':', 0, 0);
        // The argument is what follows the first colon: move:1.2 gives 1.2, while
        // port:analog-output-speaker gives 0 here and is read again as text in its own branch.
        const double value = event.section(':', 1).toDouble();
        if (name == "take")
            cut(rig, sound_);
        else if (name == "takeSilent")
            cut(rig, silent_);
        else if (name == "ok" || name == "fail")
            rig.sound->answerProbe(name == "ok");
        else if (name == "switch" || name == "unplug") {
            // Toggles between two outputs: main_out becomes hdmi_out, and any other route, or
            // none, becomes main_out. That is how a scenario starting without a device gains one.
            const bool toHdmi = rig.sound->route && rig.sound->route->uid == "main_out";
            rig.sound->route =
                name == "unplug" ? std::nullopt : std::optional(routeOf(toHdmi ? "hdmi_out" : "main_out"));
            // The call carries no value, so the route has to be changed before it.
            rig.sound->listener();  // the system reports the change
        } else if (name == "port") {
            // Another port of the same sink: headphones plugged in or pulled out.
            rig.sound->route->source = event.section(':', 1);
            // The uid stays the same, so the change shows only in the source.
            rig.sound->listener();
        } else if (name == "report")
            rig.sound->listener();  // told, though nothing changed
        else if (name == "tick")
            rig.clock.advance(value);
        else if (name == "move")
            live(rig)->reach(live(rig)->position() + value);
        else if (name == "end")
            live(rig)->reachEnd();
        else if (name == "itemFail")
            live(rig)->fail(QStringLiteral("坏帧"));
        else if (name == "picture")
            desk.continuePicture();
        else if (name == "retry")
            desk.retrySound();
        else
            QFAIL(qPrintable("unknown event " + event));
        settle();
    }

  private slots:
    // Runs once before the other slots; if a movie cannot be made, Qt Test runs none of them. The
    // last argument decides whether the movie has a sound track.
    void initTestCase() {
        QVERIFY(makeMovie(media_.filePath("silent.mp4"), "blue", 2, false));
        QVERIFY(makeMovie(media_.filePath("sound.mp4"), "green", 2, true));
        silent_ = QUrl::fromLocalFile(media_.filePath("silent.mp4"));
        sound_ = QUrl::fromLocalFile(media_.filePath("sound.mp4"));
    }

    void transitions_data() {
        QTest::addColumn<bool>("deviceAtStart");
        QTest::addColumn<QString>("events");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("hold");
        QTest::addColumn<int>("probes");
        QTest::addColumn<bool>("playing");
        const int checking = int(SoundState::checking), held = int(SoundState::held),
                  sounding = int(SoundState::sounding), silent = int(SoundState::silent),
                  picture = int(SoundState::pictureOnly);
        const QString none;

        QTest::newRow("first video is checked") << true << "take" << checking << none << 1 << false;
        QTest::newRow("check passes") << true << "take ok" << sounding << none << 1 << true;
        QTest::newRow("second video plays at once") << true << "take ok take" << sounding << none << 1 << true;
        QTest::newRow("output changes while sounding")
            << true << "take ok move:1.2 switch" << held << SoundText::changed << 1 << false;
        // A change leaves the route unconfirmed for later takes too. The sentence tells the cases
        // apart: changed for the video that was on, unconfirmed for one started afterwards.
        QTest::newRow("next take after a change waits")
            << true << "take ok switch take" << held << SoundText::unconfirmed << 1 << false;
        QTest::newRow("retry after a change") << true << "take ok switch retry ok" << sounding << none << 2 << true;
        QTest::newRow("headphones pulled out while sounding")
            << true << "take ok move:1.2 port:analog-output-speaker" << held << SoundText::changed << 1 << false;
        QTest::newRow("next take after the headphones waits")
            << true << "take ok port:analog-output-speaker take" << held << SoundText::unconfirmed << 1 << false;
        QTest::newRow("retry on the new port checks it")
            << true << "take ok port:analog-output-headphones retry ok" << sounding << none << 2 << true;
        QTest::newRow("a report without a change holds nothing")
            << true << "take ok report" << sounding << none << 1 << true;
        QTest::newRow("change while picture only")
            << true << "take fail picture switch" << picture << none << 1 << true;
        // The change did not disturb the picture, which had no sound, but it is remembered: the
        // next take with audio waits.
        QTest::newRow("then an audible take waits")
            << true << "take fail picture switch take" << held << SoundText::unconfirmed << 1 << false;
        QTest::newRow("change after the end") << true << "take ok end switch" << sounding << none << 1 << false;
        QTest::newRow("then an audible take waits too")
            << true << "take ok end switch take" << held << SoundText::unconfirmed << 1 << false;
        QTest::newRow("change during the check") << true << "take switch" << held << SoundText::changed << 1 << false;
        // The pass belongs to the route the check began on and says nothing about the new one.
        QTest::newRow("its late result is dropped")
            << true << "take switch ok" << held << SoundText::changed << 1 << false;
        QTest::newRow("check fails") << true << "take fail" << held << SoundText::wontStart << 1 << false;
        QTest::newRow("check over 3 s") << true << "take tick:3.0" << held << SoundText::timedOut << 1 << false;
        QTest::newRow("its late pass is dropped")
            << true << "take tick:3.0 ok" << held << SoundText::timedOut << 1 << false;
        QTest::newRow("check just inside 3 s") << true << "take tick:2.9 ok" << sounding << none << 1 << true;
        QTest::newRow("no device since launch") << false << "take" << held << SoundText::noOutput << 0 << false;
        // A device lost after launch holds as unconfirmed, unlike one that was not there at
        // launch; only the retry below looks again and reports that there is none.
        QTest::newRow("the only device leaves")
            << true << "unplug take" << held << SoundText::unconfirmed << 0 << false;
        QTest::newRow("and a retry finds none")
            << true << "unplug take retry" << held << SoundText::noOutput << 0 << false;
        QTest::newRow("a device comes back") << false << "switch take" << checking << none << 1 << false;
        QTest::newRow("no audio never checks") << true << "takeSilent switch" << silent << none << 0 << true;
        QTest::newRow("exactly 0.08 s of progress is a stall")
            << true << "take ok move:0.08 tick:3.2" << held << SoundText::stalled << 1 << false;
        // With a poll each 0.4 s, the first sees the move and restarts the 3 s, so at 3.2 s only
        // 2.8 s have passed. The 0.08 s above is not more than the step and restarts nothing.
        QTest::newRow("0.1 s of progress is not")
            << true << "take ok move:0.1 tick:3.2" << sounding << none << 1 << true;
        QTest::newRow("a silent picture stalls too")
            << true << "takeSilent tick:3.2" << held << SoundText::stalled << 0 << false;
        QTest::newRow("item fails while sounding")
            << true << "take ok itemFail" << held << QStringLiteral("视频播放失败：坏帧") << 1 << false;
        // The first reason for a hold stays; the later failure does not replace its sentence.
        QTest::newRow("item fails during a hold")
            << true << "take ok switch itemFail" << held << SoundText::changed << 1 << false;
        QTest::newRow("item fails during a check")
            << true << "take ok switch retry itemFail" << checking << none << 2 << false;
        QTest::newRow("picture only from a check") << true << "take picture" << picture << none << 1 << true;
        QTest::newRow("picture only from a hold") << true << "take fail picture" << picture << none << 1 << true;
    }
    void transitions() {
        QFETCH(bool, deviceAtStart);
        QFETCH(QString, events);
        DeskRig rig({}, {}, [&](FakeSoundOutputs& sound) {
            sound.probeAnswer.reset();  // every check is answered by the scenario
            // Cleared in the rig's setup callback, as an unplug event would test a device that
            // left and not one that was absent.
            if (!deviceAtStart) sound.route.reset();
        });
        Desk& desk = *rig.desk;
        for (const QString& event : events.split(' ')) run(rig, event);

        const bool audible = desk.movie && desk.movie->hasAudio;
        const SoundState state =
            soundState(bool(desk.movie), audible, desk.soundHold->has_value(), desk.checkingSound, desk.pictureOnly);
        QTEST(int(state), "state");
        QTEST(desk.soundHold->value_or(QString()), "hold");
        QTEST(rig.sound->probes, "probes");
        FakeMediaPipeline* pipeline = live(rig);
        QTEST(pipeline && pipeline->playing, "playing");
        if (desk.soundHold.get() || desk.checkingSound) {
            // Nothing reaches the guests: paused, and muted or nothing installed yet.
            QVERIFY(desk.paused);
            QVERIFY(desk.player.isMuted() || !desk.player.currentItem());
        }
        // The row that ends its video counts as sounding but no longer plays, so it is left out
        // here.
        if (state == SoundState::sounding && pipeline && pipeline->playing) {
            QVERIFY(pipeline->withSound && !desk.player.isMuted());
            QCOMPARE(desk.player.audioDevice(), desk.route->uid.toUtf8());
        }
        if (state == SoundState::pictureOnly || state == SoundState::silent) QVERIFY(pipeline && !pipeline->withSound);
        if (events.contains("move:1.2")) QCOMPARE(desk.savedPosition, 1.2);  // held where it was
        QCOMPARE(desk.outputName.get(), desk.route ? desk.route->name : QStringLiteral("未连接"));
    }

    void retryResumesFromTheHeldPosition() {
        DeskRig rig({}, {}, [](FakeSoundOutputs& sound) { sound.probeAnswer.reset(); });
        Desk& desk = *rig.desk;
        for (const char* event : {"take", "ok", "move:1.4", "switch", "retry", "ok"}) run(rig, event);
        // The full movie is installed again and begins only once the exact seek is done.
        FakeMediaPipeline* pipeline = live(rig);
        QCOMPARE(pipeline->requested, 1.4);
        QVERIFY(!pipeline->playing);
        // Two steps: the fake pipeline completes its seek, then the event loop delivers that to
        // the desk, which starts playback.
        pipeline->settle();
        settle();
        QVERIFY(pipeline->playing && pipeline->withSound);
        QVERIFY(!desk.player.isMuted());
        QCOMPARE(desk.position(), 1.4);
    }

    // The file has a sound track, but muting the clip makes it count as silent: no probe, no hold
    // on a change, and a pipeline without sound.
    void mutedClipIgnoresOutputChanges() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = rig.add(Clip{.url = sound_, .muted = true});
        desk.play(clip, rig.projectID());
        QTRY_COMPARE_WITH_TIMEOUT(desk.liveID.get(), std::optional(clip.id), 10000);
        settle();
        run(rig, "switch");
        QVERIFY(!desk.soundHold.get());
        QVERIFY(rig.livePlaying() && !rig.livePipeline().withSound);
        QCOMPARE(rig.sound->probes, 0);
    }

    void nothingToDoWithoutAHoldOrAudio() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        run(rig, "takeSilent");
        desk.retrySound();
        desk.continuePicture();
        settle();
        QVERIFY(!desk.pictureOnly && !desk.checkingSound);
        QCOMPARE(rig.sound->probes, 0);
        // This rig keeps its default answer to probes, so the take reaches sounding without an ok
        // event.
        run(rig, "take");
        desk.continuePicture();  // sounding: neither a hold nor a check
        QVERIFY(!desk.pictureOnly);
    }
};

QTEST_GUILESS_MAIN(SoundConfirmationTest)
#include "tst_sound_confirmation.moc"
