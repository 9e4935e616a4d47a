#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The review of a delivered film, apart from its sheet.

// Where the three checked frames are taken: the start, the middle and just
// before the end (the start for a film shorter than that).
QList<double> checkedFrameTimes(double length);

// The line a passed review shows: length, sound track and the file's
// modification date in the user's locale, "未知" without one.
QString cutSummary(double length, bool hasAudio, const QDateTime& modified);
