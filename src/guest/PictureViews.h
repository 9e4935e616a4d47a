#pragma once

#include "guest/PictureRule.h"
#include "library/Clip.h"
#include "library/Placement.h"

class Desk;
class QWidget;
class RaffleScreen;
struct RaffleShow;

// The views the guest picture makes for a live raffle and a live web page.

// The guest raffle screen, plain and not editable, timed on the controller's
// clock and following the desktop's motion request.
RaffleScreen* makeRaffleScreen(Desk& desk, const RaffleShow& show, QWidget* parent);

// The web picture: black before approval, the opened window live (a surface
// that takes no input), the snapshot mirror, or the console's operable page,
// at the web viewport, placed by `placement` and clipped.
QWidget* makeWebPicture(Desk& desk, WebContent content, const Clip& clip, QWidget* parent);
