#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/GstMediaPipeline.h"
#include "controller/MovieMaker.h"
#include "controller/PulseSinks.h"
#include "controller/SystemSoundOutputs.h"
#include "media/SoundRoute.h"
#include "platform/Dialogs.h"
#include "platform/FakeDisplays.h"
#include "platform/Preferences.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Answers from the GUI thread, asked for from another thread: `frozen` is set
// when one question waits longer than a freeze (seconds, never a frame's
// time); after a minute without an answer the process ends, so that a GUI
// thread stuck on a device fails the test instead of hanging it.
class GuiHeartbeat {
  public:
    explicit GuiHeartbeat(QObject* onGuiThread) : target_(onGuiThread), thread_([this] { run(); }) {}
    ~GuiHeartbeat() {
        stop_ = true;
        thread_.join();
    }
    bool frozen() const { return frozen_; }

  private:
    void run() {
        while (!stop_) {
            auto answered = std::make_shared<std::atomic<bool>>(false);
            QMetaObject::invokeMethod(
                target_, [answered] { *answered = true; }, Qt::QueuedConnection);
            QElapsedTimer waited;
            waited.start();
            while (!*answered && !stop_) {
                if (waited.elapsed() > 5000) frozen_ = true;
                if (waited.elapsed() > 60000) qFatal("the GUI thread has not answered for a minute");
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    QObject* target_;
    std::atomic<bool> stop_{false}, frozen_{false};
    std::thread thread_;
};

}  // namespace

// A real clip with a tone on the real player, the PulseAudio null sinks of
// the headless session and the real device check.
class DeskSoundOutputTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QUrl clip_;
    SystemClock clock_;
    std::unique_ptr<MemoryPreferences> defaults_;
    std::unique_ptr<Desk> desk_;

    // The controller over the real player, the real sound outputs and device check.
    Desk& makeDesk() {
        desk_.reset();
        defaults_ = std::make_unique<MemoryPreferences>();
        desk_ = std::make_unique<Desk>(DeskPlatform{
            .defaults = *defaults_,
            .clock = clock_,
            .motion = fullMotion(),
            .player = std::make_unique<MediaPlayer>(std::make_unique<GstMediaPipeline>(),
                                                    std::make_unique<GstMediaPipeline>(), clock_),
            .sound = std::make_unique<SystemSoundOutputs>(clock_),
            .webPages = std::make_unique<FakeWebPages>(),
            .webFeed = std::make_unique<FakeWebFeed>(),
            .slides = std::make_unique<FakeSlideDecks>(clock_),
            .displays = std::make_unique<FakeDisplays>(),
            .dialogs = std::make_unique<ScriptedDialogs>(),
            .makeRemote = [](Desk&) { return std::make_unique<FakePhoneRemote>(); },
            .makeOutput = {},
        });
        return *desk_;
    }

    // Waits until the video sounds, confirming each hold as the operator would.
    void soundsOnceConfirmed(Desk& desk) {
        for (int confirmations = 0; confirmations < 3; ++confirmations) {
            // Waits for the video to sound or to hold for a confirmation.
            QTRY_VERIFY_WITH_TIMEOUT(!desk.checkingSound && (desk.player.rate() == 1.0 || desk.soundHold.get()), 10000);
            if (!desk.soundHold.get()) break;
            desk.retrySound();
        }
        QVERIFY2(desk.player.rate() == 1.0 && !desk.soundHold.get(),
                 qPrintable(desk.soundHold.get().value_or(QStringLiteral("-"))));
    }

    // Takes the clip and waits until it sounds on `sink`, the check passed.
    // Qt's own device list catches up with the server late and may count as
    // a new output once, which holds the video for confirmation: the operator
    // then confirms, as the console asks.
    void playSounding(Desk& desk, const QString& sink) {
        Clip clip{.url = clip_};
        desk.library.modify([&](LibraryState& s) { s.projects.front().clips << clip; });
        desk.play(clip, desk.project().id);
        soundsOnceConfirmed(desk);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(desk.testedRoute->uid, sink);
        QTRY_VERIFY_WITH_TIMEOUT(sinksInUse().contains(sink), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(desk.position() > 0.5, 5000);
    }

  private slots:
    void initTestCase() {
        QVERIFY(pactl({"info"}).contains("Server Name"));
        const QString path = dir_.filePath("tone.mp4");
        QVERIFY(makeMovie(path, "testsrc2", 8, true));
        clip_ = QUrl::fromLocalFile(path);
    }

    void playsOnlyAfterTheCheckAndHoldsWhenTheOutputChanges() {
        pactl({"set-default-sink", "main_out"});
        Desk& desk = makeDesk();
        QCOMPARE(desk.route->uid, QStringLiteral("main_out"));

        // The check can pass within one polling interval, so every announcement is watched.
        bool checked = false;
        bool soundedDuringCheck = false;
        connect(&desk, &Desk::changed, this, [&] {
            if (!desk.checkingSound) return;
            checked = true;
            // Only the first picture stands meanwhile: silent, muted and paused.
            const bool sounding = desk.player.currentItem() != 0 &&
                                  (desk.player.currentSource()->sound || !desk.player.isMuted());
            soundedDuringCheck |= sounding || desk.player.rate() != 0.0;
        });

        Clip clip{.url = clip_};
        desk.library.modify([&](LibraryState& s) { s.projects.front().clips << clip; });
        desk.play(clip, desk.project().id);

        // Nothing sounds until the check of main_out has passed.
        QTRY_VERIFY_WITH_TIMEOUT(checked, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!desk.checkingSound, 5000);
        QVERIFY(!soundedDuringCheck);  // the silent check was the only stream
        QVERIFY(!desk.soundHold.get());
        QCOMPARE(desk.testedRoute->uid, QStringLiteral("main_out"));
        QTRY_COMPARE_WITH_TIMEOUT(desk.player.rate(), 1.0, 5000);
        QCOMPARE(desk.player.audioDevice(), QByteArray("main_out"));
        QTRY_VERIFY_WITH_TIMEOUT(sinksInUse().contains("main_out"), 5000);
        QVERIFY(!sinksInUse().contains("hdmi_out"));
        QTRY_VERIFY_WITH_TIMEOUT(desk.position() > 0.5, 5000);

        // The operator's output changes during playback: paused and muted where it was.
        pactl({"set-default-sink", "hdmi_out"});
        QTRY_COMPARE_WITH_TIMEOUT(desk.soundHold->value_or(QString()), QStringLiteral("声音输出已更改，视频已暂停。"),
                                  5000);
        QVERIFY(desk.paused);
        QVERIFY(desk.player.isMuted());
        QCOMPARE(desk.player.rate(), 0.0);
        QCOMPARE(desk.outputName.get(), QStringLiteral("HdmiOut"));
        const double held = desk.savedPosition;
        QVERIFY(held > 0.5 && held < 8);
        QTest::qWait(600);
        QCOMPARE(desk.position(), held);
        QVERIFY(std::abs(desk.player.position() - held) < 0.2);
        pactl({"set-default-sink", "main_out"});
    }

    // The output changes in mid-video, the video holds, and the operator
    // restores the sound on the new output (on the way, in the second row,
    // through picture alone): the GUI thread never waits for a device and the
    // video plays on from where it was held, on the new output only.
    void restoresTheSoundOnTheNewOutput_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("pictureFirst");
        QTest::newRow("main_out to hdmi_out") << "main_out"
                                              << "hdmi_out" << false;
        QTest::newRow("hdmi_out to main_out, picture alone first") << "hdmi_out"
                                                                   << "main_out" << true;
    }
    void restoresTheSoundOnTheNewOutput() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, pictureFirst);
        pactl({"set-default-sink", from});
        // Waits for the server's default to be an output Qt lists.
        QTRY_COMPARE_WITH_TIMEOUT(SoundRoute::current().value_or(SoundRoute{}).uid, from, 10000);
        Desk& desk = makeDesk();
        QCOMPARE(desk.route->uid, from);
        GuiHeartbeat heartbeat(&desk);
        playSounding(desk, from);
        if (QTest::currentTestFailed()) return;

        pactl({"set-default-sink", to});
        QTRY_COMPARE_WITH_TIMEOUT(desk.soundHold->value_or(QString()), QStringLiteral("声音输出已更改，视频已暂停。"),
                                  5000);
        const double held = desk.savedPosition;
        if (pictureFirst) {
            desk.continuePicture();
            QTRY_VERIFY_WITH_TIMEOUT(desk.player.rate() == 1.0 && desk.pictureOnly, 5000);
            QVERIFY(desk.player.isMuted());
        }
        desk.retrySound();
        soundsOnceConfirmed(desk);
        if (QTest::currentTestFailed()) return;
        QVERIFY(!desk.soundHold.get());
        QVERIFY(!desk.player.isMuted());
        QCOMPARE(desk.testedRoute->uid, to);
        QCOMPARE(desk.player.audioDevice(), to.toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(desk.position() > held + 0.5, 5000);
        // Waits for the outgoing pipeline's retirement, which frees the old output.
        QTRY_VERIFY_WITH_TIMEOUT(sinksInUse().contains(to) && !sinksInUse().contains(from), 5000);
        QVERIFY(!heartbeat.frozen());
        pactl({"set-default-sink", "main_out"});
    }

    void cleanup() { desk_.reset(); }
};

QTEST_MAIN(DeskSoundOutputTest)
#include "tst_desk_sound_output.moc"
