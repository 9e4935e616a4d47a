#include "library/ClockText.h"

#include <cmath>

QString clockText(double seconds) {
    // Worked in doubles so that no finite value can overflow an integer; exact
    // for every time below 2^53 seconds.
    const double whole = std::isfinite(seconds) && seconds > 0 ? std::trunc(seconds) : 0;
    const double rest = std::fmod(whole, 60);
    const double minutes = (whole - rest) / 60;
    return QStringLiteral("%1:%2")
        .arg(QString::number(minutes, 'f', 0), 2, QLatin1Char('0'))
        .arg(int(rest), 2, 10, QLatin1Char('0'));
}
