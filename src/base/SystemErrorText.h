#pragma once

#include <QString>

class QFileDevice;

// The cause of a failed system call, in Chinese, for the full-width brackets
// of a sentence: "无法写入「m3c.bin」（磁盘空间不足）。". The system's own texts
// follow its locale and read English on most machines, so the common causes
// come from this table; a cause it does not know keeps the system's text.
QString systemErrorText(int error);  // an errno value

// The same for a file device that failed: Qt keeps the system's text of the
// failed call (not its code), which is matched against the table's codes.
QString fileErrorText(const QFileDevice& file);
