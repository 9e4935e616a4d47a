/*
 * A click rewrites the id list and the anchor as a range, a toggle or a single pick.
 */
#include "console/AssetSelection.h"

#include <algorithm>

bool AssetSelection::choose(const QUuid& id, const QList<QUuid>& order, Qt::KeyboardModifiers flags, bool managing) {
    const bool shift = flags.testFlag(Qt::ShiftModifier);
    const bool command = flags.testFlag(Qt::ControlModifier);
    const qsizetype from = anchor ? order.indexOf(*anchor) : -1;
    const qsizetype to = order.indexOf(id);
    // With shelf A B C D, anchor C and a shift-click on A, this picks A, B, C and leaves the
    // anchor at C for the next range.
    if (shift && from >= 0 && to >= 0) {
        if (!command) ids.clear();
        for (qsizetype at = std::min(from, to); at <= std::max(from, to); ++at)
            if (!ids.contains(order[at])) ids.append(order[at]);
    } else if (command || managing) {
        if (!ids.removeOne(id)) ids.append(id);
        anchor = id;
    } else {
        ids = {id};
        anchor = id;
    }
    return !managing && !shift && !command;
}
