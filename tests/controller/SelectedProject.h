#pragma once

#include "controller/Desk.h"

// Adds `clip` to the project the operator has selected, as an import does, and returns it.
inline Clip addToSelectedProject(Desk& desk, Clip clip) {
    desk.library.modify([&](LibraryState& state) {
        for (Project& p : state.projects)
            if (p.id == state.selected) p.clips.append(clip);
    });
    return clip;
}
