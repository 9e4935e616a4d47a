// The first phase of the interactive build: the presentation, the slide
// list, and per slide its shapes, jump buttons and click triggers.
#include "slides/DeckBuild.h"

#include "base/ShowError.h"
#include "slides/DeckRules.h"
#include "slides/RasterSlides.h"
#include "slides/StrictNumber.h"
#include "slides/XmlElements.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

double number(pugi::xml_node element, const char* attribute) {
    // An absent attribute and one that does not parse both give 0, which suits values such as
    // "rot" whose absence means none. Where the difference matters, strictAttribute keeps it.
    const pugi::xml_attribute value = element.attribute(attribute);
    return value ? strictNumber(value.value()).value_or(0) : 0;
}

const DeckShape* DeckSlide::shape(const QString& id) const {
    // The first shape wins when ids repeat. The pointer leads into `shapes`, so it holds only
    // while that list is not changed.
    for (const DeckShape& candidate : shapes)
        if (candidate.id == id) return &candidate;
    return nullptr;
}

namespace DeckAnalysis {

namespace {

constexpr int slideLimit = 1000;

QString text(pugi::xml_node element, const char* attribute) {
    return QString::fromUtf8(element.attribute(attribute).value());
}

std::optional<double> strictAttribute(pugi::xml_node element, const char* attribute) {
    const pugi::xml_attribute value = element.attribute(attribute);
    if (!value) return std::nullopt;
    return strictNumber(value.value());
}

pugi::xml_node firstOf(const QList<pugi::xml_node>& found) {
    // An empty node answers lookups with another empty node or attribute, so callers can chain
    // them and test just the last result.
    return found.isEmpty() ? pugi::xml_node() : found.first();
}

// The "cNvPr" of a shape: in its first child, the non-visual properties.
pugi::xml_node properties(pugi::xml_node shape) {
    const QList<pugi::xml_node> children = Element::nodes(shape);
    return children.isEmpty() ? pugi::xml_node() : Element::child(children.first(), "cNvPr");
}

pugi::xml_node transformOf(pugi::xml_node shape) {
    // A graphic frame carries its "xfrm" directly, while shapes, pictures and groups keep it one
    // level down in their properties.
    if (const pugi::xml_node own = Element::child(shape, "xfrm")) return own;
    for (const pugi::xml_node& child : Element::nodes(shape))
        if (const pugi::xml_node inner = Element::child(child, "xfrm")) return inner;
    return {};
}

std::optional<DeckShape> deckShape(pugi::xml_node element, double slideWidth, double slideHeight) {
    const pugi::xml_node cNvPr = properties(element);
    if (!cNvPr || !cNvPr.attribute("id")) return std::nullopt;
    const pugi::xml_node transform = transformOf(element);
    const pugi::xml_node off = Element::child(transform, "off");
    const pugi::xml_node ext = Element::child(transform, "ext");
    if (!off || !ext) return std::nullopt;
    const auto x = strictAttribute(off, "x"), y = strictAttribute(off, "y");
    const auto cx = strictAttribute(ext, "cx"), cy = strictAttribute(ext, "cy");
    // A level line has a "cy" of 0 and is left out, as is a placeholder that takes its position
    // from the layout. Effects on such shapes then find no target and limit the slide.
    if (!x || !y || !cx || !cy || *cx <= 0 || *cy <= 0) return std::nullopt;
    return DeckShape{
        .element = element,
        .id = text(cNvPr, "id"),
        .box = DeckRules::enclosingBox(*x, *y, *cx, *cy, number(transform, "rot"), slideWidth, slideHeight),
    };
}

void collectJumps(const DeckBuild& build, DeckSlide& slide) {
    const int count = int(build.slides.size());
    for (const DeckShape& shape : slide.shapes) {
        const pugi::xml_node link = Element::child(properties(shape.element), "hlinkClick");
        if (!link) continue;
        // A relationship to a slide of this deck takes precedence; the "ppaction" word is tried
        // just when that gives no page. The result is a 0-based position in `build.slides`.
        std::optional<int> page;
        if (slide.relationships) {
            const auto target =
                RasterSlides::related(*slide.relationships, RasterSlides::attr(link, "id"), slide.folder);
            if (target && build.slides.contains(*target)) page = int(build.slides.indexOf(*target));
        }
        if (!page) page = DeckRules::jumpPage(text(link, "action"), slide.index, count);
        // A shape that is also a click trigger can get a second entry with the same id from
        // collectTriggers.
        if (page) slide.buttons.push_back(SlideButton{.id = shape.id, .box = shape.box, .page = page});
    }
}

DeckRules::EffectNode effectNode(pugi::xml_node effect, pugi::xml_node children) {
    const QList<pugi::xml_node> conditions = Element::descendants(effect, "cond");
    const pugi::xml_node animEffect = firstOf(Element::descendants(children, "animEffect"));
    const pugi::xml_node motion = firstOf(Element::descendants(children, "animMotion"));
    DeckRules::EffectNode node{
        .presetClass = text(effect, "presetClass"),
        .presetId = text(effect, "presetID"),
        .repeatCount = text(effect, "repeatCount"),
        .untilNextClick = std::any_of(
            conditions.begin(), conditions.end(),
            [](const pugi::xml_node& c) { return std::string_view(c.attribute("evt").value()) == "onNext"; }),
    };
    // The field stays empty without the attribute, which lets effectKind fall back to "hide" for
    // an exit.
    if (animEffect.attribute("filter")) node.filter = text(animEffect, "filter");
    if (motion.attribute("path")) node.path = text(motion, "path");
    return node;
}

// The actions one trigger starts, in document order.
QList<SlideAction> triggerActions(DeckSlide& slide, pugi::xml_node trigger) {
    QList<SlideAction> actions;
    // One clock per trigger, fed in document order, since a start can depend on the effects before
    // it.
    DeckRules::EffectClock clock;
    for (const pugi::xml_node& effect : Element::descendants(trigger, "cTn")) {
        if (!effect.attribute("presetClass")) continue;
        const pugi::xml_node children = Element::child(effect, "childTnLst");
        const pugi::xml_node target = firstOf(Element::descendants(children, "spTgt"));
        if (!children || !target.attribute("spid") || !slide.shape(text(target, "spid"))) {
            // The slide is marked but the remaining effects are still read. A skipped effect never
            // reaches the clock, so an "afterEffect" behind it starts when the kept effects before
            // it have ended.
            slide.limited = true;
            continue;
        }
        const double seconds = DeckRules::effectSeconds(Element::durations(Element::descendants(children, "cTn")));
        const std::optional<DeckRules::EffectKind> kind = DeckRules::effectKind(effectNode(effect, children));
        if (!kind) {
            slide.limited = true;
            continue;
        }
        const QList<pugi::xml_node> delays = Element::nodes(Element::child(effect, "stCondLst"));
        // Just the first start condition supplies the delay; one that is absent or does not parse
        // leaves none, which the clock takes as 0.
        const std::optional<double> delay = delays.isEmpty() ? std::nullopt : strictAttribute(delays.first(), "delay");
        const bool afterPrevious = std::string_view(effect.attribute("nodeType").value()) == "afterEffect";
        const QString id = text(target, "spid");
        // Layering later lifts the shapes from the first one in `animated` upwards. As sets, both
        // record a shape once however many effects it has.
        if (kind->reveals) slide.initiallyHidden.insert(id);
        slide.animated.insert(id);
        actions.push_back(SlideAction{
            .kind = kind->kind,
            .target = id,
            .seconds = seconds,
            .delay = clock.start(afterPrevious, delay, seconds),
            .dx = kind->dx,
            .dy = kind->dy,
        });
    }
    return actions;
}

void collectTriggers(DeckSlide& slide) {
    for (const pugi::xml_node& node : Element::descendants(slide.root, "cTn")) {
        if (std::string_view(node.attribute("nodeType").value()) != "interactiveSeq") continue;
        const pugi::xml_node conditions = Element::child(node, "stCondLst");
        const pugi::xml_node click = Element::firstClick(Element::nodes(conditions));
        const pugi::xml_node target = firstOf(Element::descendants(click, "spTgt"));
        // The clicked shape must be among the slide's top-level shapes with a usable box, since
        // that box becomes the button's.
        const DeckShape* shape = target.attribute("spid") ? slide.shape(text(target, "spid")) : nullptr;
        if (!conditions || !click || !shape) {
            slide.limited = true;
            continue;
        }
        const QList<SlideAction> actions = triggerActions(slide, node);
        // A trigger whose effects were all skipped makes no button; the mark on the slide is what
        // remains of it.
        if (!actions.isEmpty())
            slide.buttons.push_back(SlideButton{.id = text(target, "spid"), .box = shape->box, .actions = actions});
    }
}

}  // namespace

bool readPresentation(DeckBuild& build) {
    build.presentation = RasterSlides::xml(build.deck, QStringLiteral("ppt/presentation.xml"), build.tools);
    build.presentationRelationships =
        RasterSlides::xml(build.deck, QStringLiteral("ppt/_rels/presentation.xml.rels"), build.tools);
    build.slideList = firstOf(RasterSlides::elements(build.presentation, "sldIdLst"));
    const pugi::xml_node size = firstOf(RasterSlides::elements(build.presentation, "sldSz"));
    if (!build.slideList || !size) return false;
    const auto width = strictAttribute(size, "cx"), height = strictAttribute(size, "cy");
    if (!width || !height || *width <= 0 || *height <= 0) return false;
    build.slideWidth = *width;
    build.slideHeight = *height;

    const QList<pugi::xml_node> entries = Element::nodes(build.slideList);
    for (const pugi::xml_node& entry : entries) {
        QList<pugi::xml_attribute> attributes;
        // An entry has both a plain "id" and a namespaced relationship id, so the right one is
        // picked from the whole list.
        for (pugi::xml_attribute a = entry.first_attribute(); a; a = a.next_attribute()) attributes.push_back(a);
        const pugi::xml_attribute id = Element::firstRelationshipId(attributes);
        if (!id) continue;
        const auto path = RasterSlides::related(build.presentationRelationships, QString::fromUtf8(id.value()),
                                                QStringLiteral("ppt"));
        if (path) build.slides.push_back(*path);
    }
    // Every entry must resolve, because plans and jumps rely on list positions: with 11 parts for
    // 12 entries, all slides after the gap would be off by one.
    if (build.slides.size() != entries.size() || build.slides.size() > slideLimit) return false;
    if (!entries.isEmpty()) build.firstSlideEntry.append_copy(entries.first());
    build.partsFolder = QFileInfo(build.destination.toLocalFile()).dir().filePath(QStringLiteral("parts"));
    return true;
}

std::optional<DeckSlide> readSlide(const DeckBuild& build, int index) {
    DeckSlide slide;
    slide.index = index;
    const QString path = build.slides[index];
    // `root` and each shape's `element` are mere handles into this document, which must outlive
    // them; sharing it lets the base page hold on to it after the slide is gone.
    slide.document = std::make_shared<pugi::xml_document>(RasterSlides::xml(build.deck, path, build.tools));
    slide.root = slide.document->document_element();
    const pugi::xml_node tree = firstOf(Element::descendants(slide.root, "spTree"));
    if (!slide.root || !tree) return std::nullopt;

    const QFileInfo part(path);
    // "ppt/slides/slide3.xml" gives the folder "ppt/slides" and the relationships part
    // "ppt/slides/_rels/slide3.xml.rels".
    slide.folder = path.section(u'/', 0, -2);
    try {
        // The raw bytes are kept even when they do not parse, as the slide's pages carry them on
        // unchanged.
        slide.relationshipBytes = RasterSlides::entry(
            build.deck, slide.folder + QStringLiteral("/_rels/") + part.fileName() + QStringLiteral(".rels"),
            RasterSlides::xmlLimit, build.tools);
        auto parsed = std::make_unique<pugi::xml_document>();
        if (parsed->load_buffer(slide.relationshipBytes->constData(), size_t(slide.relationshipBytes->size())))
            slide.relationships = std::move(parsed);
    } catch (const ShowError&) {
        // No relationships: the slide has no jumps to other slides by part.
    }

    // Just direct children of the tree count, so an effect on a shape inside a group finds no
    // target. The list keeps drawing order, bottom first, on which packLayers relies.
    for (const pugi::xml_node& child : Element::nodes(tree))
        if (auto shape = deckShape(child, build.slideWidth, build.slideHeight)) slide.shapes.push_back(*shape);
    collectJumps(build, slide);
    collectTriggers(slide);
    return slide;
}

}  // namespace DeckAnalysis
