#pragma once

#include "slides/SlidePlan.h"
#include "slides/SlideTools.h"

#include <pugixml.hpp>

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <string_view>

// The state of one interactive build, shared by its three phases: the
// analysis (presentation, slides, shapes, buttons, effects), the layers and
// captions (pages of each slide) and the rewrite (the new package).

// A top-level shape of a slide's shape tree that has a place on the slide.
struct DeckShape {
    pugi::xml_node element{};
    QString id{};
    QRectF box{};  // slide fractions, upright around the rotated shape
};

// One slide of the rewritten deck.
struct DeckPage {
    std::shared_ptr<pugi::xml_document> document{};
    QString folder{};                           // the source slide's folder, such as ppt/slides
    std::optional<QByteArray> relationships{};  // the source slide's, when readable
};

// The value of an attribute, 0 when it is absent or no number.
double number(pugi::xml_node element, const char* attribute);

// A slide while it is analysed and paged.
struct DeckSlide {
    int index = 0;
    std::shared_ptr<pugi::xml_document> document{};
    pugi::xml_node root{};
    QString folder{};
    std::optional<QByteArray> relationshipBytes{};
    std::unique_ptr<pugi::xml_document> relationships{};  // when the bytes parse
    QList<DeckShape> shapes{};
    QList<SlideButton> buttons{};
    QSet<QString> initiallyHidden{};
    QSet<QString> animated{};
    bool limited = false;

    const DeckShape* shape(const QString& id) const;
};

struct DeckBuild {
    QUrl deck{};
    QUrl destination{};
    SlideTools tools{};
    double slideWidth = 0;
    double slideHeight = 0;
    QStringList slides{};  // package paths in the order of the slide list
    pugi::xml_document presentation{};
    pugi::xml_document presentationRelationships{};
    pugi::xml_node slideList{};
    pugi::xml_document firstSlideEntry{};  // a copy of the slide list's first entry as read
    QString partsFolder{};
    QList<DeckPage> pages{};
    int pageCounter = 0;
    QList<SlidePlan> plans{};
};

namespace DeckAnalysis {
// Reads the presentation and its slide list; false when the deck has
// nothing the builder can use.
bool readPresentation(DeckBuild& build);
// Reads slide `index` with its shapes, jump buttons and triggers; none when
// the slide has no shape tree.
std::optional<DeckSlide> readSlide(const DeckBuild& build, int index);
}  // namespace DeckAnalysis

namespace DeckLayers {
// Turns an analysed slide into its pages and its plan; throws ShowError when
// the pages pass the limit.
void page(DeckBuild& build, DeckSlide& slide);
}  // namespace DeckLayers

namespace DeckRewrite {
// Writes the rewritten deck at the destination when some slide has a button.
std::optional<std::pair<QList<SlidePlan>, int>> write(DeckBuild& build);
}  // namespace DeckRewrite
