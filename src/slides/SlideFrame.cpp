/*
 * Builds all the pictures one page needs, first the base, then the layers cut from pairs of
 * renderings, and gives up at the first failure.
 */
#include "slides/SlideFrame.h"

#include "slides/SlideBitmap.h"
#include "slides/Slides.h"

#include <QMap>

std::optional<SlideFrame> SlideFrame::load(QPdfDocument& document, const SlidePlan& plan) {
    const std::optional<QImage> base = Slides::page(document, plan.base);
    if (!base) return std::nullopt;
    SlideFrame frame{*base, {}};
    // Layers sharing a black page come from one pair of renderings.
    QMap<int, QList<SlideLayer>> groups;
    // Three layers with the same black page cost two renderings instead of six.
    for (const SlideLayer& layer : plan.layers) groups[layer.black] << layer;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const std::optional<SlideBitmap> black = SlideBitmap::render(document, group.key());
        if (!black) return std::nullopt;
        // The white rendering is expected on the page right after the black one: a layer with
        // black 4 uses pages 4 and 5.
        const std::optional<SlideBitmap> white = SlideBitmap::render(document, group.key() + 1);
        if (!white) return std::nullopt;
        for (const SlideLayer& layer : group.value()) {
            std::optional<QImage> picture = cutLayer(*black, *white, layer.box);
            if (!picture) return std::nullopt;
            frame.art.insert(layer.id, *picture);
        }
    }
    return frame;
}
