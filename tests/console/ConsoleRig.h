#pragma once

#include "console/ConsoleLookups.h"
#include "controller/DeskRig.h"

// The real console over a controller of fakes, shown offscreen.
struct ConsoleRig : DeskRig, ConsoleLookups {
    // `before` sets the controller's state the console first shows; `realSlides`
    // replaces the fake slide decks.
    explicit ConsoleRig(const std::function<void(ConsoleRig&)>& before = {},
                        std::unique_ptr<SlideDecks> realSlides = {})
        : DeskRig({}, {}, {}, std::move(realSlides)) {
        if (before) before(*this);
        console = std::make_unique<Console>(*desk, nullptr);
        console->resize(1160, 790);
        console->show();
    }
    ~ConsoleRig() { console.reset(); }

    // A clip of the selected project put live, as a commit leaves it.
    Clip goLive(Clip clip) {
        add(clip);
        desk->liveProjectID = projectID();
        desk->liveID = clip.id;
        return clip;
    }
    // A second project, selected or not.
    QUuid addProject(const QString& name, bool select) {
        Project other{.name = name};
        desk->library.modify([&](LibraryState& state) {
            state.projects.append(other);
            if (select) state.selected = other.id;
        });
        return other.id;
    }
};
