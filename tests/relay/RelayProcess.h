#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <signal.h>

// The real relay program on a free 127.0.0.1 port, stopped by its PID when the test is done.
class RelayProcess {
  public:
    explicit RelayProcess(const QStringList& flags = {}) {
        process_.setProgram(QStringLiteral(RELAY_PROGRAM));
        // Limits made for real clients stay out of these tests' way unless a test names them
        // (tst_relay_abuse tests them on a scripted clock): the desks here run on a manual clock and
        // ping only when it moves, and every peer of every test shares the address 127.0.0.1.
        QStringList arguments{QStringLiteral("--port"), QStringLiteral("0")};
        for (const char* limit : {"--host-silence-seconds", "--phone-silence-seconds", "--rooms-per-client"})
            if (!flags.contains(QLatin1String(limit))) arguments << QLatin1String(limit) << QStringLiteral("3600");
        process_.setArguments(arguments + flags);
        process_.setReadChannel(QProcess::StandardError);
        process_.start();
        static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && port_ == 0 && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(100);
            log_ += process_.readAllStandardError();
            const auto match = listening.match(QString::fromUtf8(log_));
            if (match.hasMatch()) port_ = match.captured(1).toUShort();
        }
    }
    ~RelayProcess() { stop(); }

    quint16 port() const { return port_; }
    qint64 pid() const { return process_.processId(); }
    QString origin() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QUrl socketUrl() const { return QUrl(QStringLiteral("ws://%1/pellora-remote/ws").arg(origin())); }

    // Everything the relay wrote to its log so far.
    QString log() {
        log_ += process_.readAllStandardError();
        return QString::fromUtf8(log_);
    }

    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        ::kill(pid_t(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(5000)) {
            ::kill(pid_t(process_.processId()), SIGKILL);
            process_.waitForFinished(5000);
        }
        log_ += process_.readAllStandardError();
    }

  private:
    QProcess process_;
    QByteArray log_;
    quint16 port_ = 0;
};
