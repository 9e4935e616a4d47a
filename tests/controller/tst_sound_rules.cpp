#include "controller/SoundRules.h"

#include <QTest>

#include <cmath>

class SoundRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void start_data() {
        QTest::addColumn<bool>("hasAudio");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("needsConfirmation");
        QTest::addColumn<int>("start");
        QTest::newRow("no audio track") << false << false << true << int(SoundStart::silent);
        QTest::newRow("muted clip") << true << true << true << int(SoundStart::silent);
        QTest::newRow("output changed") << true << false << true << int(SoundStart::hold);
        QTest::newRow("confirmed") << true << false << false << int(SoundStart::prepare);
    }
    void start() {
        QFETCH(bool, hasAudio);
        QFETCH(bool, muted);
        QFETCH(bool, needsConfirmation);
        QTEST(int(soundStart(hasAudio, muted, needsConfirmation)), "start");
    }

    void check_data() {
        QTest::addColumn<bool>("hasRoute");
        QTest::addColumn<bool>("tested");
        QTest::addColumn<bool>("needsConfirmation");
        QTest::addColumn<int>("check");
        QTest::newRow("no device") << false << true << false << int(SoundCheck::noOutput);
        QTest::newRow("tested, unchanged") << true << true << false << int(SoundCheck::playNow);
        QTest::newRow("never tested") << true << false << false << int(SoundCheck::probe);
        QTest::newRow("tested, then held") << true << true << true << int(SoundCheck::probe);
    }
    void check() {
        QFETCH(bool, hasRoute);
        QFETCH(bool, tested);
        QFETCH(bool, needsConfirmation);
        QTEST(int(soundCheck(hasRoute, tested, needsConfirmation)), "check");
    }

    // Polls every 0.4 s. The video moves once at the first poll, then stands:
    // a move above 0.08 s restarts the 3 s, one of 0.08 s or less does not.
    void progress_data() {
        QTest::addColumn<double>("move");
        QTest::addColumn<int>("pollsToHold");
        QTest::newRow("standing still") << 0.0 << 8;  // 3.2 s: the first poll at or past 3 s
        QTest::newRow("exactly the step") << 0.08 << 8;
        QTest::newRow("just over the step") << 0.081 << 9;
        QTest::newRow("a real move") << 0.4 << 9;
    }
    void progress() {
        QFETCH(double, move);
        double now = 100.0;
        // Positions come in whole milliseconds, as the player reports them.
        const double time = std::round((1.0 + move) * 1000.0) / 1000.0;
        ProgressWatch watch(1.0, now);
        int polls = 0;
        bool stalled = false;
        while (!stalled && polls < 20) {
            now += ProgressWatch::interval;
            stalled = watch.stalled(time, now);
            ++polls;
        }
        QTEST(polls, "pollsToHold");
    }

    void slowCreepAddsUp() {
        // 0.05 s per poll is no move on its own, but `last` stays put, so the
        // second poll sees 0.1 s.
        ProgressWatch watch(1.0, 0.0);
        QVERIFY(!watch.stalled(1.05, 2.9));
        QVERIFY(!watch.stalled(1.1, 3.3));
        QVERIFY(!watch.stalled(1.1, 6.2));
        QVERIFY(watch.stalled(1.1, 6.3));
    }

    void progressAfterAnUnknownTime() {
        ProgressWatch watch(std::nan(""), 0.0);
        QVERIFY(!watch.stalled(std::nan(""), 2.8));
        QVERIFY(watch.stalled(std::nan(""), 3.0));  // not finite never counts as a move
        ProgressWatch fresh(std::nan(""), 0.0);
        QVERIFY(!fresh.stalled(0.0, 2.8));  // a first finite time is a move
        QVERIFY(!fresh.stalled(0.0, 5.7));
        QVERIFY(fresh.stalled(0.0, 5.8));
    }

    void state() {
        QCOMPARE(soundState(false, true, false, false, false), SoundState::none);
        QCOMPARE(soundState(true, true, true, false, false), SoundState::held);
        QCOMPARE(soundState(true, true, false, true, false), SoundState::checking);
        QCOMPARE(soundState(true, true, false, false, true), SoundState::pictureOnly);
        QCOMPARE(soundState(true, true, false, false, false), SoundState::sounding);
        QCOMPARE(soundState(true, false, false, false, false), SoundState::silent);
    }

    void failureSentence() {
        QCOMPARE(playbackFailure(QStringLiteral("解码器错误")), QStringLiteral("视频播放失败：解码器错误"));
        QCOMPARE(playbackFailure(std::nullopt), QStringLiteral("视频播放失败：请检查素材或输出设备。"));
    }
};

QTEST_GUILESS_MAIN(SoundRulesTest)
#include "tst_sound_rules.moc"
