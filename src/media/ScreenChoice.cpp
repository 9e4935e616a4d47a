/*
 * Chooses screens and window rectangles by comparing geometry alone. The two choosers return an
 * index into the caller's list, so it holds only as long as that list is unchanged.
 */
#include "media/ScreenChoice.h"

#include <algorithm>

std::optional<qsizetype> independentScreen(const ProjectorDisplay& chosen, const QList<ProjectorDisplay>& targets,
                                           const QList<ScreenSpot>& screens) {
    const std::optional<ProjectorDisplay> display = chosen.resolve(targets);
    if (!display || display->mirrored) return std::nullopt;
    const auto own = std::find_if(screens.begin(), screens.end(),
                                  [&](const ScreenSpot& screen) { return screen.display == display->id; });
    if (own == screens.end() || own->frame.isEmpty()) return std::nullopt;
    const bool apart = std::any_of(screens.begin(), screens.end(), [&](const ScreenSpot& other) {
        // Compared by address, so a second entry with equal values still counts as another screen.
        // Rectangles that merely share an edge do not intersect: one spanning 0 to 1920 and one
        // starting at 1920 are apart.
        return &other != &*own && !other.frame.isEmpty() && !other.frame.intersects(own->frame);
    });
    if (!apart) return std::nullopt;
    return own - screens.begin();
}

std::optional<qsizetype> consoleDestination(const QRectF& guest, const QList<ScreenSpot>& screens) {
    std::optional<qsizetype> first;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        if (screens[i].frame.intersects(guest)) continue;
        // A built-in screen wins at once, even when an earlier external one was already remembered
        // in first.
        if (screens[i].builtIn) return i;
        if (!first) first = i;
    }
    return first;
}

QRectF centredIn(const QRectF& window, const QRectF& visible) {
    const double w = std::min(window.width(), visible.width());
    const double h = std::min(window.height(), visible.height());
    return QRectF(visible.center().x() - w / 2, visible.center().y() - h / 2, w, h);
}

QRectF clientCentredIn(const QRectF& client, const QMarginsF& frame, const QRectF& visible) {
    // Centring works on the whole frame, so shrinking comes out of the client: 1000x700 with a 30
    // high title bar in 800x600 becomes a frame of 800x600 and a client of 800x570.
    return centredIn(client.marginsAdded(frame), visible).marginsRemoved(frame);
}
