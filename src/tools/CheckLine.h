#pragma once

#include "library/Clip.h"

#include <QString>
#include <QUuid>

#include <optional>

// One row of the pre-show check; never stored.
struct CheckLine {
    QUuid id = QUuid::createUuid();
    QString title{};
    QString detail{};
    int level = 0;  // 0 fine, 1 to confirm, 2 fault
    std::optional<Clip> clip{};
    // The clip's file could not be read when it was checked. Kept with the
    // row so the sheet never asks a sleeping disk again on the GUI thread.
    bool missing = false;
};

// The label of the row's button, for a row with a clip.
QString buttonTitle(const CheckLine& line);
