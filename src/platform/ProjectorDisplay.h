#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// One online display as the screen choice sees it.
struct ProjectorDisplay {
    quint32 id = 0;    // may change when the display is reconnected
    QString identity;  // stays with the physical display
    bool builtIn = false;
    bool mirrored = false;  // belongs to a mirror set, as its primary or as a member
    quint32 leader = 0;     // the primary of the mirror set this display mirrors; 0 for none and for the primary
    QString name;

    bool operator==(const ProjectorDisplay& other) const = default;

    // The entry of `displays` that is this same physical display: by identity,
    // preferring the same id, else the one entry with that identity.
    std::optional<ProjectorDisplay> resolve(const QList<ProjectorDisplay>& displays) const;
};
