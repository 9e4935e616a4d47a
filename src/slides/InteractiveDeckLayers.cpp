// The second phase of the interactive build: wiped WordArt becomes captions,
// animated shapes and everything above them become layers on black and
// white pages, and the rest of the slide its base page.
#include "slides/DeckBuild.h"

#include "base/ShowError.h"
#include "slides/DeckRules.h"
#include "slides/XmlElements.h"

namespace DeckLayers {

namespace {

const char* const backgroundOpening =
    "<p:bg xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><p:bgPr><a:solidFill><a:srgbClr val=\"";
const char* const backgroundClosing = "\"/></a:solidFill><a:effectLst/></p:bgPr></p:bg>";

QPointF point(pugi::xml_node element, const char* x, const char* y) {
    return QPointF(number(element, x), number(element, y));
}

// The "id" of the "cNvPr" in an element's first child; empty when none.
QString shapeId(pugi::xml_node element) {
    const QList<pugi::xml_node> children = Element::nodes(element);
    if (children.isEmpty()) return {};
    return QString::fromUtf8(Element::child(children.first(), "cNvPr").attribute("id").value());
}

// A group that is neither turned nor flipped, with its child frame.
std::optional<DeckRules::GroupFrame> groupFrame(pugi::xml_node group) {
    if (Element::localName(group.name()) != "grpSp") return std::nullopt;
    const pugi::xml_node transform = Element::child(Element::child(group, "grpSpPr"), "xfrm");
    const pugi::xml_node off = Element::child(transform, "off"), ext = Element::child(transform, "ext");
    const pugi::xml_node chOff = Element::child(transform, "chOff"), chExt = Element::child(transform, "chExt");
    if (!off || !ext || !chOff || !chExt) return std::nullopt;
    // The mere presence of an attribute rules the group out, even a "rot" of 0; captionCentre maps
    // by offset and scale alone.
    if (transform.attribute("rot") || transform.attribute("flipH") || transform.attribute("flipV")) return std::nullopt;
    // The floor of 1 in the scale keeps a missing or zero child extent from dividing by zero. An
    // extent of 2000000 over a child extent of 4000000 gives 0.5.
    return DeckRules::GroupFrame{
        .offset = point(off, "x", "y"),
        .childOffset = point(chOff, "x", "y"),
        .scale = QPointF(number(ext, "cx") / std::max(number(chExt, "cx"), 1.0),
                         number(ext, "cy") / std::max(number(chExt, "cy"), 1.0)),
    };
}

void takeCaptions(const DeckBuild& build, const DeckSlide& slide, const DeckShape& group,
                  const DeckRules::GroupFrame& frame, const SlideAction& wipe, QList<SlideCaption>& captions) {
    const DeckShape* cover = slide.shape(wipe.target);
    if (!cover) return;
    for (pugi::xml_node text : Element::nodes(group.element)) {
        const pugi::xml_node body = Element::child(text, "txBody");
        const pugi::xml_node transform = Element::child(Element::child(text, "spPr"), "xfrm");
        const pugi::xml_node off = Element::child(transform, "off"), ext = Element::child(transform, "ext");
        if (Element::localName(text.name()) != "sp" || !body || Element::descendants(body, "prstTxWarp").isEmpty() ||
            !off || !ext)
            continue;
        const QRectF inGroup(point(off, "x", "y"), QSizeF(number(ext, "cx"), number(ext, "cy")));
        const QPointF centre = DeckRules::captionCentre(frame, inGroup, build.slideWidth, build.slideHeight);
        const QString words = Element::textValues(Element::descendants(body, "t")).join(QString());
        if (!DeckRules::underCover(cover->box, centre) || words.isEmpty()) continue;
        // Text runs are joined without a gap, as "Hel" and "lo" may be one word split by
        // formatting.
        captions.push_back(SlideCaption{.cover = wipe.target, .box = cover->box, .text = words});
        // Without its body the text is gone from the pages made from this slide, which leaves it
        // to the caption, and a later wipe cannot take it again.
        text.remove_child(body);
    }
}

QList<SlideCaption> captions(const DeckBuild& build, const DeckSlide& slide) {
    QList<SlideCaption> found;
    for (const SlideButton& button : slide.buttons) {
        const DeckShape* group = slide.shape(button.id);
        if (!group) continue;
        const std::optional<DeckRules::GroupFrame> frame = groupFrame(group->element);
        if (!frame) continue;
        // A wipe's kind comes from the filter of an exit effect; entrances always have the kind
        // "show" and so never match.
        for (const SlideAction& action : button.actions)
            if (action.kind.startsWith(QStringLiteral("wipe(")))
                takeCaptions(build, slide, *group, *frame, action, found);
    }
    return found;
}

struct Layers {
    QList<SlideLayer> layers;
    QList<QSet<QString>> groups;
};

Layers packLayers(const DeckSlide& slide, int base) {
    // Shapes from the lowest animated one upwards are lifted, moving or not, since a still shape
    // left on the base page would end up beneath the layers. With B animated among A, B, C, D,
    // just A stays; with nothing animated there are no layers.
    const auto first = std::find_if(slide.shapes.begin(), slide.shapes.end(),
                                    [&](const DeckShape& shape) { return slide.animated.contains(shape.id); });
    Layers packed;
    QList<QList<QRectF>> boxes;
    for (auto shape = first; shape != slide.shapes.end(); ++shape) {
        const std::optional<QRectF> box = DeckRules::layerBox(shape->box);
        // A shape wholly off the slide gets no layer and stays in the base page's XML.
        if (!box) continue;
        const int group = DeckRules::firstFitGroup(boxes, *box);
        // An index equal to the size asks for a new group; `boxes` and `groups` must grow
        // together, as one index serves both.
        if (group == boxes.size()) {
            boxes.push_back({});
            packed.groups.push_back({});
        }
        boxes[group].push_back(*box);
        packed.groups[group].insert(shape->id);
        // The centre is that of the whole shape, not of the cut box: a shape from 0.8 to 1.2 keeps
        // 1.0, though its box ends at the slide's edge.
        packed.layers.push_back(SlideLayer{
            .id = shape->id, .box = *box, .center = shape->box.center(), .black = DeckRules::blackPage(base, group)});
    }
    return packed;
}

pugi::xml_document background(const char* colour) {
    const QByteArray text = QByteArray(backgroundOpening) + colour + backgroundClosing;
    pugi::xml_document fragment;
    if (!fragment.load_buffer(text.constData(), size_t(text.size())))
        throw ShowError(QStringLiteral("无效的幻灯片资源"));
    return fragment;
}

// The slide as it stands, showing only `members` on a solid background.
DeckPage layerPage(const DeckSlide& slide, const QSet<QString>& members, const char* colour) {
    // Every layer page gets its own deep copy, since the unwanted shapes are removed from it.
    auto copy = std::make_shared<pugi::xml_document>();
    pugi::xml_node root = copy->append_copy(slide.root);
    pugi::xml_node cSld = Element::child(root, "cSld");
    pugi::xml_node tree = Element::child(cSld, "spTree");
    if (!root || !cSld || !tree) throw ShowError(QStringLiteral("互动图层无效"));
    // Otherwise shapes of the master and layout would appear on the layer page.
    Element::set(root, "showMasterSp", QStringLiteral("0"));
    if (const pugi::xml_node bg = Element::child(cSld, "bg")) cSld.remove_child(bg);
    // The schema wants the background as the first child of "cSld".
    cSld.prepend_copy(background(colour).document_element());
    for (const pugi::xml_node& child : Element::nodes(tree)) {
        const std::string_view name = Element::localName(child.name());
        if (name == "nvGrpSpPr" || name == "grpSpPr" || members.contains(shapeId(child))) continue;
        tree.remove_child(child);
    }
    return DeckPage{.document = copy, .folder = slide.folder, .relationships = slide.relationshipBytes};
}

}  // namespace

void page(DeckBuild& build, DeckSlide& slide) {
    const int base = build.pageCounter;
    // Captions come first, because the layer pages copy the slide and must do so after the wiped
    // text is gone.
    QList<SlideCaption> found = captions(build, slide);
    const Layers packed = packLayers(slide, base);
    for (const QSet<QString>& members : packed.groups) {
        build.pages.push_back(layerPage(slide, members, "000000"));
        build.pages.push_back(layerPage(slide, members, "FFFFFF"));
    }
    QSet<QString> layered;
    for (const SlideLayer& layer : packed.layers) layered.insert(layer.id);
    // The base page uses the original document, so shapes may leave it only once the layer pages
    // have been copied. The `element` handles of removed shapes are invalid from here on.
    for (const DeckShape& shape : slide.shapes)
        if (layered.contains(shape.id)) shape.element.parent().remove_child(shape.element);
    // Layer pages were appended from index `base`, and this insertion moves them up by one to the
    // numbers blackPage gave. For base 4 and two groups: base page 4, black 5, white 6, black 7,
    // white 8, next slide at 9. It requires that `build.pages` held exactly `base` pages on entry.
    build.pages.insert(
        base, DeckPage{.document = slide.document, .folder = slide.folder, .relationships = slide.relationshipBytes});
    build.plans.push_back(SlidePlan{
        .captions = std::move(found),
        .base = base,
        .layers = packed.layers,
        .buttons = slide.buttons,
        .initiallyHidden = slide.initiallyHidden,
        .limited = slide.limited,
    });
    build.pageCounter = DeckRules::pagesAfter(base, int(packed.groups.size()));
    if (build.pageCounter > DeckRules::pageLimit)
        throw ShowError(QStringLiteral("互动图层过多，请将这份 PPT 分成几份使用。"));
}

}  // namespace DeckLayers
