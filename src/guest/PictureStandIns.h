#pragma once

#include "guest/PictureRule.h"
#include "library/Placement.h"

class Clock;
class QWidget;
class RaffleScreen;
class SlidePlayback;
struct RaffleShow;

// The places in the guest picture whose views other subsystems bring. Each
// stand-in draws what already exists and keeps its place; the subsystem
// replaces the function's body with its own view.

// The guest raffle screen, plain and not editable, timed on the controller's clock.
RaffleScreen* makeRaffleScreen(Clock& clock, const RaffleShow& show, QWidget* parent);

// The web picture: the opened window live (WebSurface, not interactive), the
// snapshot mirror (WebAudience) or the console's operable page (WebSurface,
// interactive), at the guest screen's web viewport, placed and clipped. Until
// the web subsystem comes: black (the page itself is the web engine's).
QWidget* makeWebPicture(WebContent content, QObject* page, const Placement& placement, QWidget* parent);

// The live slide deck (InteractivePicture of the slide subsystem, with its
// buttons and animations; operable only in the console). Until it comes: the
// current page's picture, placed and fitted whole, following page changes.
QWidget* makeInteractivePicture(SlidePlayback& playback, const Placement& placement, bool interactive, QWidget* parent);
