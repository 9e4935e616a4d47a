#pragma once

#include <Qt>

// What a key press does to the card selection, when the console has the keys.
enum class AssetShortcut { none, selectAll, undoRemoval, deleteSelection, leaveMultiSelect };

// The console around the key press.
struct ShortcutScene {
    bool blocked = false;        // running order, raffle page, rolling draw, name dialog or clip editor up
    bool shelfHasClips = false;  // the current shelf of the selected project
    bool undoHere = false;       // the last removal came from the selected project
    bool hasSelection = false;
    bool managing = false;
};

// Command-A selects the shelf, command-Z undoes the last removal, Delete or
// Backspace removes the selection (command may be held, shift, control and
// option not), Escape leaves multi-select mode. Command is Ctrl here, the
// Mac's control is Meta and option is Alt; keypad and other flags are ignored.
AssetShortcut assetShortcut(int key, Qt::KeyboardModifiers modifiers, const ShortcutScene& scene);
