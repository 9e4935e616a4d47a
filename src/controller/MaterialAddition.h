#pragma once

#include "library/Clip.h"
#include "library/Project.h"
#include "library/Shelf.h"

#include <QList>
#include <QUrl>
#include <QUuid>

#include <optional>

// What adding a list of URLs to a project's shelf does, decided before
// anything changes.
struct MaterialAddition {
    QList<Clip> clips{};          // the new clips, in the order given
    bool allAccepted = false;     // false also for an empty list
    std::optional<QUuid> home{};  // the first couple logo of a project without home clip
    QList<QUrl> conversions{};    // decks that must be converted to PDF
};

// Each URL (a file URL standardised) goes to `shelf`, or when none is given
// to the video shelf for a video and the image shelf for anything else. A
// URL the shelf does not accept is left out and counts as not accepted; one
// already on that shelf of the project, or given twice, is left out quietly.
MaterialAddition addition(const Project& project, const QList<QUrl>& urls, std::optional<Shelf> shelf);

// The sentence for a list with some URL the shelf does not take (or none).
extern const QString unsuitableFilesSentence;
