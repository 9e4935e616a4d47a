#pragma once

#include "controller/GuestScreen.h"
#include "library/Project.h"
#include "tools/CheckLine.h"

#include <QList>
#include <QString>

#include <optional>

// The rows of the pre-show check that need no clip to be opened.

// The guest screen, the sound output and the home picture, from the state
// the controller holds; no device is asked.
QList<CheckLine> openingRows(const std::optional<GuestScreen>& screen, const QString& outputName, bool soundHold,
                             const Project& project);
// One fault per cue that shows nothing, in running order.
QList<CheckLine> cueRows(const Project& project);
// A fault when the raffle's background can no longer be read. Reads the
// disk: call it off the GUI thread.
std::optional<CheckLine> backgroundRow(const Project& project);
