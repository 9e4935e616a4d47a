#pragma once

#include <QString>

// Seconds as minutes and seconds, "%02d:%02d"; minutes are not limited to two
// digits. Negative and non-finite times read 00:00.
QString clockText(double seconds);
