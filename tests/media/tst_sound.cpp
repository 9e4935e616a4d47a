#include "ToolRun.h"
#include "media/DefaultAudioOutput.h"
#include "media/SoundProbe.h"
#include "media/SoundRoute.h"
#include "platform/Clock.h"

#include <QMediaDevices>
#include <QtTest>

// Runs against the session's PulseAudio server with its null sinks main_out
// and hdmi_out; every test leaves main_out the default again.
class SoundTest : public QObject {
    Q_OBJECT

    static QString pactl(const QStringList& arguments) { return runTool("pactl", arguments).text(); }
    static QAudioDevice output(const QByteArray& id) {
        for (const QAudioDevice& device : QMediaDevices::audioOutputs())
            if (device.id() == id) return device;
        return {};
    }
    static bool waitFor(QFuture<bool> future) {
        return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
    }

  private slots:
    void cleanup() { pactl({"set-default-sink", "main_out"}); }

    void theRouteFollowsTheServersDefault() {
        const auto route = SoundRoute::current();
        QVERIFY(route);
        QCOMPARE(route->uid, QStringLiteral("main_out"));
        QCOMPARE(route->name, QStringLiteral("MainOut"));
        QVERIFY(!route->source);
        QCOMPARE(SoundRoute::current(), route);

        ManualClock clock;
        int changes = 0;
        DefaultAudioOutput output(clock, [&] { ++changes; });
        pactl({"set-default-sink", "hdmi_out"});
        QTRY_VERIFY((clock.advance(DefaultAudioOutput::pollSeconds), changes == 1));
        QCOMPARE(SoundRoute::current()->uid, QStringLiteral("hdmi_out"));
        clock.advance(DefaultAudioOutput::pollSeconds * 3);
        QCOMPARE(changes, 1);
    }

    void aVanishingDefaultSinkIsAChange() {
        const QString module = pactl(
            {"load-module", "module-null-sink", "sink_name=spare_out", "sink_properties=device.description=Spare"});
        QVERIFY(!module.isEmpty());
        QTRY_VERIFY(!output("spare_out").isNull());
        pactl({"set-default-sink", "spare_out"});
        ManualClock clock;
        int changes = 0;
        DefaultAudioOutput follower(clock, [&] { ++changes; });
        QCOMPARE(SoundRoute::current()->uid, QStringLiteral("spare_out"));
        pactl({"unload-module", module});
        QTRY_VERIFY((clock.advance(DefaultAudioOutput::pollSeconds), changes >= 1));
        const auto route = SoundRoute::current();
        QVERIFY(!route || route->uid != QStringLiteral("spare_out"));
    }

    void aRunningSinkIsReadyWithoutTheDeadline() {
        ManualClock clock;  // never advanced: true can only come from the device
        SoundProbe probe(clock);
        const QAudioDevice sink = output("hdmi_out");
        QVERIFY(!sink.isNull());
        QFuture<bool> first = probe.ready(sink);
        QFuture<bool> second = probe.ready(sink);
        QVERIFY(probe.isChecking(sink));
        QVERIFY(waitFor(first) && waitFor(second));
        QVERIFY(first.result());
        QVERIFY(second.result());
        QTRY_VERIFY(!probe.isChecking(sink));
    }

    void aDeviceThatDoesNotRunInTimeIsNotReady() {
        ManualClock clock;
        SoundProbe probe(clock);
        const QAudioDevice sink = output("main_out");
        // The deadline passes before the device had a chance to take anything.
        QFuture<bool> late = probe.ready(sink);
        clock.advance(SoundProbe::limitSeconds);
        QVERIFY(waitFor(late));
        QVERIFY(!late.result());
        QTRY_VERIFY(!probe.isChecking(sink));
        // A call after that starts a check of its own.
        QFuture<bool> again = probe.ready(sink);
        QVERIFY(waitFor(again));
        QVERIFY(again.result());
    }

    void aGoneDeviceIsNotReady() {
        const QString module = pactl({"load-module", "module-null-sink", "sink_name=gone_out"});
        QTRY_VERIFY(!output("gone_out").isNull());
        const QAudioDevice gone = output("gone_out");
        pactl({"unload-module", module});
        ManualClock clock;
        SoundProbe probe(clock);
        QFuture<bool> result = probe.ready(gone);
        QTRY_VERIFY((clock.advance(0.1), result.isFinished()));
        QVERIFY(!result.result());
        QFuture<bool> none = probe.ready(QAudioDevice());
        QVERIFY(waitFor(none));
        QVERIFY(!none.result());
    }

    // Runs itself again with no sound server to answer.
    void withoutAServerThereIsNoRouteAndNothingIsReady() {
        if (qEnvironmentVariableIsSet("ORVANE_NO_SOUND_SERVER")) {
            QVERIFY(!SoundRoute::current());
            ManualClock clock;
            SoundProbe probe(clock);
            QFuture<bool> result = probe.ready(QMediaDevices::defaultAudioOutput());
            QTRY_VERIFY((clock.advance(0.1), result.isFinished()));
            QVERIFY(!result.result());
            return;
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVANE_NO_SOUND_SERVER", "1");
        environment.insert("PULSE_SERVER", "unix:/nonexistent/orvane-no-server");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"withoutAServerThereIsNoRouteAndNothingIsReady"});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
    }
};

QTEST_GUILESS_MAIN(SoundTest)
#include "tst_sound.moc"
