#include <QtTest>

#include <QProcess>
#include <QRegularExpression>

namespace {

struct Run {
    bool succeeded = false;
    QByteArray output;
    QByteArray errors;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(30000);
    return Run{finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
               process.readAllStandardOutput(), process.readAllStandardError()};
}

// The child beside this test.
QString child() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/journal_child");
}

// One attempt in a folder of its own: the settings file and $TMPDIR.
struct Attempt {
    QTemporaryDir dir;
    QString settings() const { return dir.filePath(QStringLiteral("settings.conf")); }

    Run run(const QStringList& arguments) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), dir.path());
        return ::run(arguments.first(), arguments.mid(1), environment);
    }
    Run step(const QString& command) const { return run({child(), settings(), command}); }
    // The rounds the library holds, from a check that found every promise kept; -1 otherwise.
    int checkedRounds() const {
        const Run checked = step(QStringLiteral("check"));
        if (!checked.succeeded) {
            qWarning().noquote() << checked.errors;
            return -1;
        }
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("rounds (\\d+)")).match(QString::fromUtf8(checked.output));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
};

// strace -f splits a call in two lines when another thread's call comes
// between its start and its end ("123 fsync(5 <unfinished ...>", later
// "123 <... fsync resumed>) = 0"); on a busy machine that happens to any call.
// Joins them again, so each call is one line.
QStringList joinedCalls(const QString& trace) {
    static const QRegularExpression unfinished(QStringLiteral("^(\\d+)\\s+(.*) <unfinished \\.\\.\\.>$"));
    static const QRegularExpression resumed(QStringLiteral("^(\\d+)\\s+<\\.\\.\\. \\w+ resumed>(.*)$"));
    QStringList lines;
    QHash<QString, QString> started;  // by thread: the first half of its call
    for (const QString& text : trace.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch open = unfinished.match(text); open.hasMatch()) {
            started.insert(open.captured(1), open.captured(1) + QLatin1Char(' ') + open.captured(2));
            continue;
        }
        if (const QRegularExpressionMatch close = resumed.match(text); close.hasMatch()) {
            lines << started.take(close.captured(1)) + close.captured(2);
            continue;
        }
        lines << text;
    }
    return lines;
}

// The file calls of the child's main thread that touch the attempt's folder
// or its descriptors there, as (call, its ordinal among that call's uses).
QList<QPair<QString, int>> fileCalls(const QString& trace, const QString& folder) {
    QList<QPair<QString, int>> calls;
    QHash<QString, int> seen;
    QSet<QString> descriptors;
    QString mainThread;
    static const QRegularExpression line(QStringLiteral("^(\\d+)\\s+(\\w+)\\((.*)\\)\\s+=\\s+(-?\\d+)"));
    static const QSet<QString> watched{"openat",    "write", "pwrite64", "fsync", "fdatasync", "rename", "renameat",
                                       "renameat2", "close", "unlink",   "mkdir", "ftruncate", "fchmod", "link"};
    for (const QString& text : joinedCalls(trace)) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch()) continue;
        const QString tid = match.captured(1);
        if (mainThread.isEmpty()) mainThread = tid;
        if (tid != mainThread) continue;
        const QString call = match.captured(2);
        const QString arguments = match.captured(3);
        const int ordinal = ++seen[call];
        if (!watched.contains(call)) continue;
        const QString firstArgument = arguments.section(QLatin1Char(','), 0, 0).trimmed();
        const bool onPath = arguments.contains(folder);
        const bool onDescriptor = descriptors.contains(firstArgument);
        if (call == "openat" && onPath) descriptors.insert(match.captured(4));
        if (call == "close" && onDescriptor) descriptors.remove(firstArgument);
        if (onPath || onDescriptor) calls.append({call, ordinal});
    }
    return calls;
}

}  // namespace

// Kills the child at every file call of a reveal and of a pickup and checks
// what survives: the journal is absent, old or new and always readable; a
// round the library holds is in the journal with the same winners; no round
// twice, no ticket in two live rounds; and the next reveal commits one round.
class JournalKillTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY2(run("strace", {"-V"}, QProcessEnvironment::systemEnvironment()).succeeded, "strace is needed");
        QVERIFY(QFile::exists(child()));
    }

    void aKillAtAnyFileCallKeepsTheJournalsPromises_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("roundsBefore");
        QTest::newRow("reveal") << QStringLiteral("reveal") << 0;
        QTest::newRow("second reveal") << QStringLiteral("reveal") << 1;
        QTest::newRow("pickup") << QStringLiteral("pickup") << 1;
    }
    void aKillAtAnyFileCallKeepsTheJournalsPromises() {
        QFETCH(QString, command);
        QFETCH(int, roundsBefore);
        // The state before the command, made once and copied into every attempt.
        Attempt start;
        QVERIFY(start.step("prepare").succeeded);
        for (int n = 0; n < roundsBefore; ++n) QVERIFY(start.step("reveal").succeeded);
        const auto prepared = [&](const Attempt& attempt) {
            const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            return run("cp", {"-a", start.dir.path() + "/.", attempt.dir.path()}, environment).succeeded;
        };

        Attempt traced;
        QVERIFY(prepared(traced));
        const QString log = traced.dir.filePath("trace");
        QVERIFY(traced.run({"strace", "-f", "-qq", "-o", log, child(), traced.settings(), command}).succeeded);
        QFile traceFile(log);
        QVERIFY(traceFile.open(QIODevice::ReadOnly));
        const QList<QPair<QString, int>> calls = fileCalls(QString::fromUtf8(traceFile.readAll()), traced.dir.path());
        QVERIFY2(calls.size() >= 8, qPrintable(QString::number(calls.size())));
        QVERIFY(std::any_of(calls.begin(), calls.end(), [](const auto& c) { return c.first == "fdatasync"; }));
        QVERIFY(std::any_of(calls.begin(), calls.end(), [](const auto& c) { return c.first == "fsync"; }));

        int killed = 0;
        for (const auto& [call, ordinal] : calls) {
            Attempt attempt;
            QVERIFY(prepared(attempt));
            const QString inject = QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(call).arg(ordinal);
            const Run killedRun =
                attempt.run({"strace", "-qq", "-o", "/dev/null", "-e", inject, child(), attempt.settings(), command});
            if (!killedRun.succeeded) ++killed;
            const QString where = QStringLiteral("killed at %1 #%2").arg(call).arg(ordinal);
            // Killed before the settings' lock file held its owner, Qt waits 30 s before
            // it takes the lock as stale; the journal's promises are checked without the wait.
            if (QFileInfo(attempt.settings() + ".lock").size() == 0) QFile::remove(attempt.settings() + ".lock");
            const int rounds = attempt.checkedRounds();
            QVERIFY2(rounds == roundsBefore || (command == "reveal" && rounds == roundsBefore + 1), qPrintable(where));
            QVERIFY2(attempt.step("reveal").succeeded, qPrintable(where));
            QVERIFY2(attempt.checkedRounds() == rounds + 1, qPrintable(where));
        }
        QVERIFY2(killed > calls.size() / 2,
                 qPrintable(QStringLiteral("%1 of %2 runs killed").arg(killed).arg(calls.size())));
    }
};

QTEST_GUILESS_MAIN(JournalKillTest)
#include "tst_journal_kill.moc"
