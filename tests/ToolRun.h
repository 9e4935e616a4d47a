#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of a command-line tool of the test session (ffmpeg, pactl, xrandr,
// ImageMagick): whether it finished with exit code 0, and what it printed.
struct ToolRun {
    bool succeeded = false;
    QByteArray output;

    QString text() const { return QString::fromUtf8(output).trimmed(); }
};

inline ToolRun runTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    return ToolRun{finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                   process.readAllStandardOutput()};
}
