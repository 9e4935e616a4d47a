/*
 * Overwrites the editor's fields on a copy of the stored clip, empty optionals included, so a
 * framing mode cleared in the draft is cleared in the result too. A field newly made editable must
 * be added here, or applying drops it.
 */
#include "tools/ClipEdits.h"

Clip withEdits(Clip stored, const Clip& draft) {
    stored.label = draft.label;
    stored.layout = draft.layout;
    stored.framingMode = draft.framingMode;
    stored.end = draft.end;
    stored.seconds = draft.seconds;
    stored.start = draft.start;
    stored.muted = draft.muted;
    stored.volume = draft.volume;
    return stored;
}
