#pragma once

#include "slides/SlidePlan.h"

#include <QHash>
#include <QImage>
#include <QString>

#include <optional>

class QPdfDocument;

// The rendered pictures of one page: the page without its layers, and one
// picture with transparency for every layer, by shape id. A plain page has
// no layers.
struct SlideFrame {
    QImage base{};
    QHash<QString, QImage> art{};

    // Renders the page of `plan` from its deck's PDF; none when the base,
    // a layer group or a layer cannot be made (no part of the page is shown then).
    static std::optional<SlideFrame> load(QPdfDocument& document, const SlidePlan& plan);
};
