#pragma once

#include "base/Json.h"
#include "library/EndMode.h"
#include "library/Shelf.h"

#include <QString>
#include <QUuid>

#include <optional>

// Every member has an initializer, so designated initializers may leave any out.
struct Clip;

// One segment of a project's running order.
struct Cue {
    QUuid id = QUuid::createUuid();
    std::optional<QUuid> clipID{};  // absent until material is assigned
    QString name{};
    EndMode end = EndMode::hold;   // applies to the item taken through this cue
    QString note{};                // the host's cue words
    bool album = false;            // plays the album loop from its clip
    bool raffle = false;           // presents the raffle screen instead of a clip
    std::optional<Shelf> shelf{};  // the shelf of the material it was made from

    bool operator==(const Cue&) const = default;

    // A new cue that shows the clip: its title, end mode and shelf.
    static Cue made(const Clip& clip);

    Json toJson() const;
    static Cue fromJson(const Json& json);
};
