/*
 * Builds each log line whole, UTC time first, and flushes it to stderr before the caller goes on.
 */
#include "RelayLog.h"

#include <QDateTime>

#include <cstdio>

namespace RelayLog {

void line(const QString& text) {
    const QByteArray bytes =
        (QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + text + QLatin1Char('\n'))
            .toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

}  // namespace RelayLog
