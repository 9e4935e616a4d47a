#pragma once

#include "library/Clip.h"

// Which of the clip editor's rows a clip shows, beyond the alias, the preview
// and the position and scale rows that every clip has.
struct EditorRows {
    bool framing = false;  // an album photo whose thumbnail loaded
    bool endMenu = false;
    bool advanceCaption = false;
    bool displayTime = false;
    bool sound = false;  // mute and volume
    bool startPoint = false;

    bool operator==(const EditorRows&) const = default;
};

EditorRows editorRows(const Clip& clip, bool hasThumb, double mediaLength);
