#pragma once

#include "slides/SlidePlan.h"

#include <QList>
#include <QUrl>

#include <optional>

// A deck ready to play: the PDF to show and, for an interactive deck, one
// plan per slide of the source deck. A plain deck has no plans: every page
// is one slide and nothing on it is interactive.
struct PreparedSlides {
    QUrl pdf{};
    std::optional<QList<SlidePlan>> pages{};

    bool operator==(const PreparedSlides&) const = default;
};
