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
        process_.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + flags);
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
