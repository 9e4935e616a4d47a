#include "ToolRun.h"
#include "media/DefaultAudioOutput.h"
#include "media/SoundProbe.h"
#include "media/SoundRoute.h"
#include "platform/Clock.h"

#include <QMediaDevices>
#include <QtTest>

#include <csignal>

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

    // The clock is never advanced: every change below can only come from the
    // server's own events, told as they happen.
    void theServersChangesAreHeardAsTheyHappen() {
        const auto route = SoundRoute::current();
        QVERIFY(route);
        QCOMPARE(route->uid, QStringLiteral("main_out"));
        QCOMPARE(route->name, QStringLiteral("MainOut"));
        QVERIFY(!route->source);  // a null sink has no ports
        QCOMPARE(SoundRoute::current(), route);

        ManualClock clock;
        QStringList heard;  // the route read at each call
        DefaultAudioOutput output(clock, [&] {
            const auto now = SoundRoute::current();
            heard << (now ? now->uid : QString());
        });
        pactl({"set-default-sink", "hdmi_out"});
        // Waits for the change to be told.
        QTRY_COMPARE(heard, QStringList{"hdmi_out"});

        // A change of the sink that leaves its route as it was is no change;
        // the server tells its events in order, so the next default comes after it.
        pactl({"set-sink-volume", "hdmi_out", "50%"});
        pactl({"set-default-sink", "main_out"});
        QTRY_COMPARE(heard.size(), 2);
        QCOMPARE(heard, (QStringList{"hdmi_out", "main_out"}));
    }

    void aVanishingDefaultSinkIsAChange() {
        const QString module = pactl(
            {"load-module", "module-null-sink", "sink_name=spare_out", "sink_properties=device.description=Spare"});
        QVERIFY(!module.isEmpty());
        QTRY_VERIFY(!output("spare_out").isNull());
        pactl({"set-default-sink", "spare_out"});
        QTRY_VERIFY(SoundRoute::current() && SoundRoute::current()->uid == "spare_out");
        ManualClock clock;  // never advanced
        int changes = 0;
        DefaultAudioOutput follower(clock, [&] { ++changes; });
        pactl({"unload-module", module});
        // Waits for the server's word that the sink is gone.
        QTRY_VERIFY(changes >= 1);
        const auto route = SoundRoute::current();
        QVERIFY(!route || route->uid != QStringLiteral("spare_out"));
    }

    // A sink made the default as soon as it appears can reach us before Qt
    // lists it: it becomes the route once Qt does.
    void aNewSinkMadeDefaultAtOnceBecomesTheRoute() {
        ManualClock clock;
        std::optional<SoundRoute> told;
        DefaultAudioOutput follower(clock, [&] { told = SoundRoute::current(); });
        const QString module = pactl(
            {"load-module", "module-null-sink", "sink_name=fresh_out", "sink_properties=device.description=Fresh"});
        QVERIFY(!module.isEmpty());
        pactl({"set-default-sink", "fresh_out"});
        // Waits, stepping through the short retries, until the route is told.
        QTRY_VERIFY((clock.advance(DefaultAudioOutput::listingRetrySeconds), told && told->uid == "fresh_out"));
        QCOMPARE(told->name, QStringLiteral("Fresh"));
        pactl({"set-default-sink", "main_out"});
        pactl({"unload-module", module});
    }

    // Runs itself again beside a sound server of its own, which it stops and
    // starts again: the output goes, and comes back once the server does.
    void aServerThatComesBackIsHeardAgain() {
        if (qEnvironmentVariableIsSet("ORVANE_OWN_SOUND_SERVER")) {
            const auto startServer = [] {
                return runTool("pulseaudio", {"-D", "-n", "--system=false", "--exit-idle-time=-1",
                                              "--load=module-native-protocol-unix",
                                              "--load=module-null-sink sink_name=own_out "
                                              "sink_properties=device.description=Own"})
                    .succeeded;
            };
            // Stops the server this process started, by the pid it wrote, and
            // nothing else; the process that was stopped, none without one.
            const auto stopServer = [] {
                QFile pidFile(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/pid");
                if (!pidFile.open(QIODevice::ReadOnly)) return QString();
                const QString process = "/proc/" + QString::fromLatin1(pidFile.readAll().trimmed());
                QFile command(process + "/comm");
                if (!command.open(QIODevice::ReadOnly) || command.readAll().trimmed() != "pulseaudio") return QString();
                return ::kill(process.section('/', -1).toInt(), SIGTERM) == 0 ? process : QString();
            };
            const auto stopAtTheEnd = qScopeGuard([&] { stopServer(); });
            const auto routeIs = [](const QString& uid) {
                const auto route = SoundRoute::current();
                return uid.isEmpty() ? !route : route && route->uid == uid;
            };
            QVERIFY(startServer());
            QTRY_VERIFY(routeIs("own_out"));
            ManualClock clock;
            int changes = 0;
            DefaultAudioOutput follower(clock, [&] { ++changes; });
            const QString stopped = stopServer();
            QVERIFY(!stopped.isEmpty());
            // Waits for the server's going to be told, and for it to be gone before the next starts.
            QTRY_VERIFY(changes >= 1 && routeIs({}));
            QTRY_VERIFY(!QFileInfo::exists(stopped));
            QVERIFY(startServer());
            // Waits for the watch to find the server again and Qt to list its sink,
            // stepping through the short retries.
            const int before = changes;
            QTRY_VERIFY_WITH_TIMEOUT(
                (clock.advance(DefaultAudioOutput::listingRetrySeconds), changes > before && routeIs("own_out")),
                20000);
            return;
        }
        QTemporaryDir own;
        QVERIFY(QDir(own.path()).mkdir("runtime"));
        QFile::setPermissions(own.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVANE_OWN_SOUND_SERVER", "1");
        environment.insert("XDG_RUNTIME_DIR", own.filePath("runtime"));
        environment.insert("HOME", own.path());
        environment.remove("PULSE_SERVER");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"aServerThatComesBackIsHeardAgain"});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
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
