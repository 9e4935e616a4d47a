/*
 * Runs the relay as a console process: it parses the arguments, raises the open-file limit, starts
 * the listener and then stays in the Qt event loop. Unusable settings end it with 2, or 0 when
 * `--help` was given, and a failed listen with 1.
 */
#include "RelayClock.h"
#include "RelayListener.h"
#include "RelayLog.h"
#include "RelaySettings.h"

#include <QCoreApplication>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Every room holds two sockets: take the open-file limit the system allows.
void raiseOpenFileLimit() {
    rlimit limit{};
    // Raises only the soft limit, up to the hard one, which needs no privilege. If either call
    // fails, the relay runs on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talvik-orvane-relay"));
    QString error;
    const auto settings = RelaySettings::fromArguments(QCoreApplication::arguments(), &error);
    if (!settings) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return QCoreApplication::arguments().contains(QStringLiteral("--help")) ? 0 : 2;
    }
    raiseOpenFileLimit();
    RelayLog::line(QStringLiteral("start: %1 rooms, %2 rooms and %3 connections per client, %4 phone frames/s")
                       .arg(settings->rooms)
                       .arg(settings->roomsPerClient)
                       .arg(settings->connectionsPerClient)
                       .arg(settings->phoneFramesPerSecond));
    SystemRelayClock clock(settings->beatSeconds());
    // The listener takes `clock`, so the clock is declared first and destroyed last.
    RelayListener listener(*settings, clock);
    if (!listener.listen(&error)) {
        RelayLog::line(QStringLiteral("cannot listen: %1").arg(error));
        return 1;
    }
    RelayLog::line(QStringLiteral("listening on %1:%2").arg(listener.address().toString()).arg(listener.port()));
    return app.exec();
}
