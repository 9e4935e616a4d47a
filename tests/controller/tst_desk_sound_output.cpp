#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/MovieMaker.h"
#include "controller/QtMediaPipeline.h"
#include "controller/SystemSoundOutputs.h"
#include "platform/Dialogs.h"
#include "platform/FakeDisplays.h"
#include "platform/Preferences.h"
#include "ToolRun.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QString pactl(const QStringList& args) {
    return QString::fromUtf8(runTool("pactl", args, 10000).output);
}

// The names of the sinks that hold a playing stream right now.
QStringList sinksInUse() {
    QHash<QString, QString> names;  // index → name
    for (const QString& line : pactl({"list", "short", "sinks"}).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1) names.insert(fields[0], fields[1]);
    }
    QStringList used;
    for (const QString& line : pactl({"list", "short", "sink-inputs"}).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1) used << names.value(fields[1]);
    }
    return used;
}

}  // namespace

// A real clip with a tone on the real player, the PulseAudio null sinks of
// the headless session and the real device check.
class DeskSoundOutputTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QUrl clip_;

  private slots:
    void initTestCase() {
        QVERIFY(pactl({"info"}).contains("Server Name"));
        const QString path = dir_.filePath("tone.mp4");
        QVERIFY(makeMovie(path, "testsrc2", 8, true));
        clip_ = QUrl::fromLocalFile(path);
    }

    void playsOnlyAfterTheCheckAndHoldsWhenTheOutputChanges() {
        pactl({"set-default-sink", "main_out"});
        SystemClock clock;
        MemoryPreferences defaults;
        Desk desk(DeskPlatform{
            .defaults = defaults,
            .clock = clock,
            .player = std::make_unique<MediaPlayer>(std::make_unique<QtMediaPipeline>(),
                                                    std::make_unique<QtMediaPipeline>(), clock),
            .sound = std::make_unique<SystemSoundOutputs>(clock),
            .webPages = std::make_unique<FakeWebPages>(),
            .webFeed = std::make_unique<FakeWebFeed>(),
            .slides = std::make_unique<FakeSlideDecks>(clock),
            .displays = std::make_unique<FakeDisplays>(),
            .dialogs = std::make_unique<ScriptedDialogs>(),
            .makeRemote = [](Desk&) { return std::make_unique<FakePhoneRemote>(); },
            .makeOutput = {},
        });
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
};

QTEST_MAIN(DeskSoundOutputTest)
#include "tst_desk_sound_output.moc"
