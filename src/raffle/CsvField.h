#pragma once

#include <QString>

// One quoted CSV field. A field a spreadsheet would read as a formula (it
// starts with = + - @, a tab or a line break) gets an apostrophe in front;
// double quotes are doubled.
QString csvField(const QString& text);
