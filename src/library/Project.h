#pragma once

#include "base/Json.h"
#include "library/Clip.h"
#include "library/Cue.h"
#include "library/PhotoFit.h"
#include "library/Shelf.h"
#include "library/Target.h"
#include "raffle/Raffle.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One wedding: its material, running order and screen settings.
// Every member has an initializer, so designated initializers may leave any out.
struct Project {
    QUuid id = QUuid::createUuid();
    QString name{};
    QList<Clip> clips{};  // library order; the shelves are views of this one list
    bool wraps = true;    // stepping past the last item returns to the first
    std::optional<QUuid> homeID{};
    std::optional<double> albumSeconds{};
    std::optional<bool> blurFill{};
    std::optional<Raffle> raffle{};
    std::optional<PhotoFit> photoFit{};
    std::optional<QList<Cue>> cues{};
    std::optional<QString> venue{};
    std::optional<double> ratio{};      // guest screen width over height, while none is attached
    std::optional<double> safeInset{};  // percent per side
    std::optional<bool> fallback{};     // absent counts as true

    // How the clip is framed: album photos by their own framing, else the
    // project's, else automatic; every other shelf fits.
    PhotoFit fit(const Clip& clip) const;
    // Seconds per album photo: 5 when unset, else clamped to 1...3600.
    double interval() const;
    // The clip named by homeID, if it is still there.
    std::optional<Clip> home() const;
    // The shelf's clips in library order.
    QList<Clip> items(Shelf shelf) const;
    // The running order; empty when there is none.
    QList<Cue> sequence() const;

    // What the cue puts on the guest screen: the raffle screen for a raffle
    // cue, else its clip; none when the clip is not in the project.
    std::optional<Target> target(const Cue& cue) const;
    // A new project for the next wedding: the running order's shape and the
    // settings, no material, and of the raffle only its look.
    Project makeTemplate() const;
    // This project under fresh ids for itself, its clips and cues; the home
    // clip and the cues' clips point into the copy (none where they pointed
    // at no clip of it). Clips and cues keep their order.
    Project withFreshIds() const;

    Json toJson() const;
    static Project fromJson(const Json& json);
};
