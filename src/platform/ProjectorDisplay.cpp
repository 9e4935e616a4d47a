/*
 * Finds a display in a list; several entries of one identity, none with the same id, give nothing
 * rather than a guess.
 */
#include "platform/ProjectorDisplay.h"

std::optional<ProjectorDisplay> ProjectorDisplay::resolve(const QList<ProjectorDisplay>& displays) const {
    QList<ProjectorDisplay> same;
    for (const ProjectorDisplay& display : displays)
        if (display.identity == identity) same << display;
    for (const ProjectorDisplay& display : same)
        if (display.id == id) return display;
    if (same.size() == 1) return same.first();
    return std::nullopt;
}
