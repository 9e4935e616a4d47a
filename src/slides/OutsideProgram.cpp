/*
 * Starts a program in a session of its own and watches it in short waits until it ends, runs out
 * of time, is stopped or writes too much. Kept output is gathered during the wait, and a run cut
 * short has its whole process group killed. The caller learns the outcome from the returned
 * ending; an exception means that the program did not start.
 */
#include "slides/OutsideProgram.h"

#include "base/ShowError.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// How often a waiting run looks at its deadline and the stop flag.
constexpr int pollMs = 50;

// A negative pid addresses the process group, whose number equals the child's pid because the
// child called setsid. The pid is 0 once the process is gone, and kill would then hit our own
// group, hence the test. The wait, at most five seconds, collects the dead child.
void killGroup(QProcess& process) {
    const qint64 pid = process.processId();
    if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
    process.waitForFinished(5000);
}

bool stopped(const ProgramCall& call) {
    return call.stop && call.stop->load();
}

}  // namespace

ProgramRun runProgram(const ProgramCall& call) {
    QProcess process;
    process.setProgram(call.program);
    process.setArguments(call.arguments);
    process.setStandardInputFile(call.input.isEmpty() ? QProcess::nullDevice() : call.input);
    if (!call.folder.isEmpty()) process.setWorkingDirectory(call.folder);
    if (!call.keepOutput) process.setStandardOutputFile(QProcess::nullDevice());
    if (!call.keepErrors) process.setStandardErrorFile(QProcess::nullDevice());
    if (!call.temporaryFolder.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), call.temporaryFolder);
        process.setProcessEnvironment(environment);
    }
    const rlim_t memory = call.memoryLimit > 0 ? rlim_t(call.memoryLimit) : RLIM_INFINITY;
    // Runs in the child between fork and exec: only calls safe there.
    process.setChildProcessModifier([memory] {
        ::setsid();
        if (memory != RLIM_INFINITY) {
            const rlimit limit{memory, memory};
            ::setrlimit(RLIMIT_AS, &limit);
        }
    });
    process.start(QIODevice::ReadOnly);
    // Waits without a limit; the deadline below starts counting once the program runs.
    if (!process.waitForStarted(-1))
        throw ShowError(
            QStringLiteral("无法启动「%1」（%2）。").arg(QFileInfo(call.program).fileName(), process.errorString()));

    ProgramRun run;
    const QDeadlineTimer deadline(std::chrono::seconds(call.seconds));
    // Gives false when kept output has passed the limit: with a limit of 10, ten bytes are
    // accepted and eleven are not. Kept errors do not count towards it.
    auto collect = [&] {
        if (call.keepErrors) run.errors += process.readAllStandardError();
        if (!call.keepOutput) return true;
        run.output += process.readAllStandardOutput();
        return run.output.size() <= call.outputLimit;
    };
    while (process.state() != QProcess::NotRunning) {
        if (stopped(call) || deadline.hasExpired()) {
            // When the deadline and the stop flag come together, the run is reported as stopped.
            run.ending = stopped(call) ? ProgramRun::Ending::stopped : ProgramRun::Ending::timedOut;
            killGroup(process);
            return run;
        }
        // Either wait returns after pollMs at the latest, so the stop flag and deadline are looked
        // at again even if the program is silent.
        if (call.keepOutput)
            process.waitForReadyRead(pollMs);
        else
            process.waitForFinished(pollMs);
        if (!collect()) {
            run.ending = ProgramRun::Ending::overLimit;
            run.output.clear();
            killGroup(process);
            return run;
        }
    }
    // Picks up what arrived between the last read and the program's end; the limit holds for these
    // bytes too.
    if (!collect()) {
        run.ending = ProgramRun::Ending::overLimit;
        run.output.clear();
        return run;
    }
    run.ending =
        process.exitStatus() == QProcess::NormalExit ? ProgramRun::Ending::exited : ProgramRun::Ending::crashed;
    run.exitCode = process.exitCode();
    return run;
}
