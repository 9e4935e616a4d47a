#pragma once

#include "library/Shelf.h"

#include <optional>

// The one thing the guest picture shows, decided by the first rule that
// applies: the raffle screen wins over everything, then a missing live clip
// leaves black, then web pages, live slides, a still picture, and the video.
enum class PictureContent { raffle, black, web, slides, still, video };

struct PictureFacts {
    bool raffle = false;             // a raffle screen is presented
    std::optional<Shelf> liveShelf;  // the live clip's shelf; none without a live clip
    bool interaction = false;        // a slide deck is live
    bool still = false;              // a still picture is shown
};

PictureContent pictureContent(const PictureFacts& facts);

// What stands in the web picture: nothing on the guest screen before the page
// was approved; the opened window live when the console operates the clip's
// own page; the snapshot mirror otherwise; the console's copy is the page it
// operates. A web view lives in one window at a time, hence the mirror.
enum class WebContent { black, guestPage, mirror, operable };

WebContent webContent(bool audience, bool webAllowed, bool operatingGuest, bool hasGuestPage);

// Album photos get the blurred backdrop when their project asks for it.
bool blursBackdrop(Shelf shelf, std::optional<bool> blurFill);
