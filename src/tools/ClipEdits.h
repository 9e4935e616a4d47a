#pragma once

#include "library/Clip.h"

// The clip editor's fields of `draft` carried onto `stored`: alias, placement,
// framing, end mode, display time, start point, mute and volume. Everything
// else keeps the stored value, so a relink, a located file or a cover that
// landed while the editor was open survives its "应用".
Clip withEdits(Clip stored, const Clip& draft);
