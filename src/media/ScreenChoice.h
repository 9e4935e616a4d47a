#pragma once

#include "platform/ProjectorDisplay.h"

#include <QList>
#include <QRectF>

#include <optional>

// A screen of the window system as the screen choice sees it.
struct ScreenSpot {
    std::optional<quint32> display;  // the display behind it, none when unknown
    QRectF frame;
    bool builtIn = false;
    bool operator==(const ScreenSpot&) const = default;
};

// The screen (its index in `screens`) that shows `chosen` on its own: the
// display still a target, not mirrored, with a screen of its own that some
// other non-empty screen lies apart from. None otherwise, so a display that
// is alone or overlaps every other screen is not independent.
std::optional<qsizetype> independentScreen(const ProjectorDisplay& chosen, const QList<ProjectorDisplay>& targets,
                                           const QList<ScreenSpot>& screens);

// Where the console window goes when it stands on the guest screen: the
// first screen apart from the guest screen that is built in, else the first
// apart from it; none when every screen overlaps it.
std::optional<qsizetype> consoleDestination(const QRectF& guest, const QList<ScreenSpot>& screens);

// The console window's frame centred in `visible`, shrunk only where it does not fit.
QRectF centredIn(const QRectF& window, const QRectF& visible);

// Where the client area of a window goes so that its frame (the client area
// `client` plus the window manager's `frame` margins, title bar included) is
// centred in `visible`: the title bar stays on the screen however much the
// window has to shrink.
QRectF clientCentredIn(const QRectF& client, const QMarginsF& frame, const QRectF& visible);
