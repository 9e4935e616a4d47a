// The console's card selection and its keyboard shortcuts.

#include "console/AssetShortcut.h"
#include "console/Console.h"
#include "controller/Desk.h"

#include <QKeyEvent>

namespace {

QList<QUuid> clipIDs(const QList<Clip>& clips) {
    QList<QUuid> ids;
    for (const Clip& clip : clips) ids.append(clip.id);
    return ids;
}

}  // namespace

// The edit runs inside change(), so `plain` is settled when the call returns, and the selection is
// already updated when the controller hears of the clip. A click that is not plain turns
// multi-select on, even if it just removed the last id.
void Console::selectCard(const Clip& clip, Qt::KeyboardModifiers flags) {
    const QList<QUuid> order = clipIDs(desk_.project().items(state_.shelf));
    bool plain = false;
    change([&](ConsoleState& state) {
        plain = state.selection.choose(clip.id, order, flags, state.managing);
        if (!plain) state.managing = true;
    });
    if (plain) desk_.chooseTarget(Target{.project = desk_.project().id, .clip = clip});
}

// The first clip becomes the anchor, so a later shift-click measures from the top. An empty shelf
// clears the selection and leaves the mode off.
void Console::selectAll() {
    const QList<QUuid> ids = clipIDs(desk_.project().items(state_.shelf));
    change([&](ConsoleState& state) {
        state.selection.ids = ids;
        state.selection.anchor = ids.isEmpty() ? std::nullopt : std::optional(ids.front());
        state.managing = !ids.isEmpty();
    });
}

// Takes only ids that are selected and still on the shelf: the selection is trimmed at the next
// refresh, so until then it may name clips already gone.
void Console::deleteSelection() {
    QSet<QUuid> ids;
    for (const QUuid& id : clipIDs(desk_.project().items(state_.shelf)))
        if (state_.selection.ids.contains(id)) ids.insert(id);
    desk_.remove(ids);
    change([](ConsoleState& state) {
        state.selection = {};
        state.managing = false;
    });
}

// Gathers the scene, lets assetShortcut decide and carries out its answer; true stops the key from
// travelling on.
bool Console::shortcut(const QKeyEvent& event) {
    const std::optional<Removal>& removal = desk_.lastRemoval;
    // The dialog and the editor count as blocking through the view state, which is set before the
    // queued refresh puts their sheet on screen. A press in that gap is therefore refused too.
    const ShortcutScene scene{
        .blocked = state_.flow || state_.rafflePage || desk_.isDrawing() || state_.dialog || state_.editing,
        .shelfHasClips = !desk_.project().items(state_.shelf).isEmpty(),
        .undoHere = removal && removal->project == desk_.library->selected,
        .hasSelection = !state_.selection.ids.isEmpty(),
        .managing = state_.managing,
    };
    switch (assetShortcut(event.key(), event.modifiers(), scene)) {
        case AssetShortcut::none:
            return false;
        case AssetShortcut::selectAll:
            selectAll();
            return true;
        case AssetShortcut::undoRemoval:
            desk_.undoRemoval();
            return true;
        case AssetShortcut::deleteSelection:
            deleteSelection();
            return true;
        case AssetShortcut::leaveMultiSelect:
            change([](ConsoleState& state) {
                state.selection = {};
                state.managing = false;
            });
            return true;
    }
    return false;
}
