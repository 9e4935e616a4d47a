#pragma once

#include "media/CoverImage.h"

#include <functional>
#include <memory>

class Clock;
class Desk;
class Dialogs;
class Displays;
class GuestOutput;
class MediaPlayer;
class MotionSetting;
class DeskRemote;
class Preferences;
class SlideCacheRoom;
class SlideDecks;
class SoundOutputs;
class WebFeed;
class WebPages;

// The platform collaborators of the one controller, built by the
// composition root (tests build fakes). The controller owns what lives for
// the run; the preferences store and the clock are shared with others.
struct DeskPlatform {
    Preferences& defaults;
    Clock& clock;
    // The desktop's request for reduced motion, which the animated views follow.
    MotionSetting& motion;
    std::unique_ptr<MediaPlayer> player;
    std::unique_ptr<SoundOutputs> sound;
    std::unique_ptr<WebPages> webPages;
    std::unique_ptr<WebFeed> webFeed;
    std::unique_ptr<SlideDecks> slides;
    std::unique_ptr<Displays> displays;
    // The operator's open panels; without them no panel opens.
    std::unique_ptr<Dialogs> dialogs;
    // Makes the phone remote on its first use; it refers back to the controller.
    std::function<std::unique_ptr<DeskRemote>(Desk&)> makeRemote;
    // Makes the guest window, showing this controller's picture.
    std::function<std::unique_ptr<GuestOutput>(Desk&)> makeOutput;
    // Where a deck's converted PDF lies in the slide cache; empty: nowhere.
    SlideCacheLookup slideCache{};
    // The slide cache's bound, told the library's decks; none: unbounded.
    std::shared_ptr<SlideCacheRoom> slideRoom{};
};
