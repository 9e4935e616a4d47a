#pragma once

#include <QColor>

// The system colours the remote's views name: green for a phone online, orange for web control on.
namespace RemoteColours {
inline QColor green() {
    return QColor(0x30, 0xd1, 0x58);
}
inline QColor orange() {
    return QColor(0xff, 0x9f, 0x0a);
}
inline QColor red() {
    return QColor(0xff, 0x45, 0x3a);
}
}  // namespace RemoteColours
