#pragma once

#include <QList>
#include <QUuid>
#include <Qt>

#include <optional>

// The multi-selection of clip cards: the ids in the order they were picked
// (each once) and the card a shift-click range is measured from.
struct AssetSelection {
    QList<QUuid> ids{};
    std::optional<QUuid> anchor{};

    bool operator==(const AssetSelection&) const = default;

    // The click rule. `order` is the shelf's clips in display order. Shift with
    // an anchor on the shelf selects the range between them (added to the ids
    // with command as well); command, or any click while `managing`, toggles
    // the card; otherwise the card alone is selected. True only for a plain
    // click (not managing, neither shift nor command), the one that goes to
    // the show. Command is Ctrl here; option and the other keys count for nothing.
    bool choose(const QUuid& id, const QList<QUuid>& order, Qt::KeyboardModifiers flags, bool managing);
};
