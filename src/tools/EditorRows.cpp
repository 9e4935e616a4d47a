/*
 * Decides from a clip's shelf, end mode and file kind which optional editor rows appear, starting
 * with all of them off.
 */
#include "tools/EditorRows.h"

#include "controller/DeskRules.h"
#include "library/Kind.h"

EditorRows editorRows(const Clip& clip, bool hasThumb, double mediaLength) {
    EditorRows rows;
    const Shelf shelf = clip.shelf();
    rows.framing = shelf == Shelf::album && hasThumb;
    // Web and slides clips leave here with every optional row still off.
    if (shelf == Shelf::web || shelf == Shelf::slides) return rows;
    rows.endMenu = true;
    rows.advanceCaption = clip.end == EndMode::advance;
    const std::optional<Kind> fileKind = kind(clip.url);
    if (fileKind == Kind::image) rows.displayTime = endsByTimer(clip.end);
    if (fileKind == Kind::video) {
        rows.sound = true;
        // An unknown length passed as zero offers no start point.
        rows.startPoint = mediaLength > 0;
    }
    return rows;
}
