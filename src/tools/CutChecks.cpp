/*
 * Chooses the times, in seconds, at which a film is sampled and words the line that sums it up.
 */
#include "tools/CutChecks.h"

#include "library/ClockText.h"

#include <QLocale>

#include <algorithm>

QList<double> checkedFrameTimes(double length) {
    // A film of 10 seconds gives 0, 5 and 9.45; one of 0.4 gives 0, 0.2 and 0, since max() stops
    // the last time from going negative.
    return {0, 0.5 * length, std::max(length - 0.55, 0.0)};
}

QString cutSummary(double length, bool hasAudio, const QDateTime& modified) {
    return clockText(length) + (hasAudio ? QStringLiteral(" · 有声轨") : QStringLiteral(" · 无声轨")) +
           QStringLiteral(" · 修改于 ") +
           (modified.isValid() ? QLocale().toString(modified, QLocale::ShortFormat) : QStringLiteral("未知"));
}
