/*
 * Tests run from the strongest condition down: a blocked scene first, then the command keys,
 * removal and Escape.
 */
#include "console/AssetShortcut.h"

AssetShortcut assetShortcut(int key, Qt::KeyboardModifiers modifiers, const ShortcutScene& scene) {
    if (scene.blocked) return AssetShortcut::none;
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Equality, not a flag test: command with shift and Z is no undo.
    if (held == Qt::ControlModifier) {
        if (key == Qt::Key_A && scene.shelfHasClips) return AssetShortcut::selectAll;
        if (key == Qt::Key_Z && scene.undoHere) return AssetShortcut::undoRemoval;
    }
    const bool removeKey = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    if (removeKey && !(held & (Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) && scene.hasSelection)
        return AssetShortcut::deleteSelection;
    // Escape leaves the mode whatever modifiers are held.
    if (key == Qt::Key_Escape && scene.managing) return AssetShortcut::leaveMultiSelect;
    return AssetShortcut::none;
}
