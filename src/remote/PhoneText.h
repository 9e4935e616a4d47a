#pragma once

#include <QString>

// A text as the phone shows it: its first 70 user-perceived characters, then of
// those at most 90 Unicode scalars, so a title of joined emoji stays short on the wire.
QString phoneCut(const QString& text);
