#pragma once

#include "slides/PreparedSlides.h"
#include "slides/SlideTools.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

// What the interactive builder makes of a PPTX: one plan per slide of the
// source deck, and how many pages the rewritten deck's PDF must have.
struct InteractiveBuild {
    QList<SlidePlan> plans{};
    int pages = 0;
};

// Builds the rewritten deck at `rewritten`; none when nothing in the deck is
// interactive (it is then converted plainly).
using DeckBuilder =
    std::function<std::optional<InteractiveBuild>(const QUrl& deck, const QUrl& rewritten, const SlideTools& tools)>;

// Getting a deck ready to play. Interactive builds are kept beside the slide
// cache in a folder "<cache name>.interactive-v2" holding "art.pdf" and
// "pages.json", present whole or not at all.
namespace InteractiveDeck {

// The builder of interactive decks: reads each slide's buttons, triggers and
// effects into its plan, lifts animated shapes onto layer pages and wiped
// WordArt into captions, and writes the rewritten deck at `rewritten`. None
// when no slide has a button or the deck cannot be analysed (nothing is
// written then); throws ShowError when reading or writing fails.
std::optional<InteractiveBuild> build(const QUrl& deck, const QUrl& rewritten, const SlideTools& tools);

// The interactive folder of a deck's cache file.
QString folderOf(const QUrl& cacheFile);

// Whether a cached interactive folder can be shown: its plans decode and
// point only at pages its art PDF has. Gives the plans when it can.
std::optional<QList<SlidePlan>> usablePlans(const QString& folder);

// A ".pptx" deck (in any capitals) goes through the builder; every other
// deck, and a PPTX with nothing interactive, is converted plainly. Blocks;
// throws ShowError with the sentence for the operator.
PreparedSlides prepare(const QUrl& deck, const SlideTools& tools = {}, const DeckBuilder& builder = build);

}  // namespace InteractiveDeck
