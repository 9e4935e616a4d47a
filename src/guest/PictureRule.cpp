/*
 * Decides by ordered tests without any state; the first match returns, so moving a line changes
 * the priority.
 */
#include "guest/PictureRule.h"

PictureContent pictureContent(const PictureFacts& facts) {
    if (facts.raffle) return PictureContent::raffle;
    if (!facts.liveShelf) return PictureContent::black;
    // Dereferencing is valid only after the test above. A web clip gives web even if interaction
    // is also set.
    if (*facts.liveShelf == Shelf::web) return PictureContent::web;
    if (facts.interaction) return PictureContent::slides;
    if (facts.still) return PictureContent::still;
    return PictureContent::video;
}

WebContent webContent(bool audience, bool webAllowed, bool operatingGuest, bool hasGuestPage) {
    if (!audience) return WebContent::operable;
    if (!webAllowed) return WebContent::black;
    // While the console operates the guest page, the guests get the mirror instead.
    if (!operatingGuest && hasGuestPage) return WebContent::guestPage;
    return WebContent::mirror;
}

bool blursBackdrop(Shelf shelf, std::optional<bool> blurFill) {
    return shelf == Shelf::album && blurFill.value_or(false);
}
