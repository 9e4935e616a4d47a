#pragma once

#include "platform/DisplayLayout.h"
#include "platform/Displays.h"
#include "platform/RandR.h"

#include <QHash>

// The displays of a RandR 1.5 server: each RandR monitor is one display (real
// outputs get one each; a test server splits one output into several). A
// display is mirrored when it shares a CRTC or its origin with another; the
// primary monitor leads its mirror set and is the main display.
DisplayLayout readRandRLayout(RandR& randr, const QHash<quint32, QString>& names);

// Makes `member` mirror nothing, placed to the right of the main display.
// Everything it needs is read before the first change; a refused change
// puts back what was changed before it.
DetachResult detachOnRandR(RandR& randr, quint32 member);
