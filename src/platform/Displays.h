#pragma once

#include "platform/DisplayLayout.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class QScreen;

// How a request to take one display out of its mirror set ended. A failure
// before the change began or while making it leaves the arrangement as it was.
struct DetachResult {
    enum class Stage { done, notBegun, notUnmirrored, notCompleted };
    Stage stage = Stage::done;
    int code = 0;  // the system's error code for the failed stage
};

// The system's displays: their arrangement, the one change the show makes to
// it, and a signal after every change of it.
class Displays : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The online displays in the system's order; never fails (no displays
    // when the system cannot be asked). A display without a name in `names`
    // is called "外接显示器 " and its number.
    virtual DisplayLayout read(const QHash<quint32, QString>& names) = 0;

    // Makes `member` mirror nothing, placed to the right of the main display.
    virtual DetachResult detach(quint32 member) = 0;

    // The display id behind a screen of the window system, none when it has none.
    virtual std::optional<quint32> displayID(const QScreen* screen) const = 0;

  signals:
    // "OrvaneDisplayTopologyChanged": posted on the GUI thread once per
    // completed change of each display, so one change may post it several times.
    void topologyChanged();
};

// The fallback name of a display whose screen has no name.
inline QString fallbackDisplayName(int number) {
    return QStringLiteral("外接显示器 ") + QString::number(number);
}
