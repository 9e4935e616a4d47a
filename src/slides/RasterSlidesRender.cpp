// The fast path: a deck whose every slide is one uncropped, unrotated picture
// without effects covering the whole slide becomes its pictures, one page each.
#include "slides/RasterSlides.h"

#include "base/ShowError.h"
#include "slides/StrictNumber.h"
#include "slides/XmlElements.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace RasterSlides {

namespace {

constexpr double pageWidth = 960;
// The size a page is shown at (Slides::page draws the long side at 3840):
// pictures are decoded no larger, and one whose pixels exceed it many times
// over is refused, so that four conversions at once stay within memory.
constexpr double shownWidth = 3840;
// A 64-bit type, so that the pixel limit computed from it is not cut to 32 bits.
constexpr qint64 pixelsPerShownPixel = 6;

// The slide's width and height in the deck's own units. Picture extents use the same units, so the
// two are compared without conversion.
struct SlideSize {
    double cx = 0;
    double cy = 0;
};

std::optional<double> number(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return std::nullopt;
    return strictNumber(attribute.value());
}

// Compares text, so "0.0" does not pass. An element without attributes passes: an empty srcRect
// crops nothing.
bool onlyZeros(pugi::xml_node element) {
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute())
        if (std::string_view(attribute.value()) != "0") return false;
    return true;
}

// Unlike onlyZeros, this needs the attribute to be there.
bool isZero(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute && std::string_view(attribute.value()) == "0";
}

// Rules 1 to 9: the slide's shape tree holds one picture over the whole
// slide and nothing else; gives the picture's "blip".
pugi::xml_node fullSlidePicture(const pugi::xml_document& slide, SlideSize size) {
    const QList<pugi::xml_node> trees = elements(slide, "spTree");
    if (trees.isEmpty()) return {};
    const QList<pugi::xml_node> shapes = Element::nodes(trees.first());
    if (shapes.isEmpty()) return {};
    pugi::xml_node picture;
    // nvGrpSpPr and grpSpPr describe the tree itself and draw nothing. A second picture, or a
    // shape of another kind, ends the fast path for the deck.
    for (const pugi::xml_node& shape : shapes) {
        const std::string_view name = Element::localName(shape.name());
        if (name == "pic") {
            if (picture) return {};
            picture = shape;
        } else if (name != "nvGrpSpPr" && name != "grpSpPr") {
            return {};
        }
    }
    if (!picture) return {};
    for (const pugi::xml_node& crop : Element::descendants(picture, "srcRect"))
        if (!onlyZeros(crop)) return {};
    const QList<pugi::xml_node> transforms = Element::descendants(picture, "xfrm");
    // Rotation and flips are attributes of xfrm, so one without attributes is unturned. Even
    // rot="0" is refused, which merely costs the fast path.
    if (transforms.isEmpty() || transforms.first().first_attribute()) return {};
    const QList<pugi::xml_node> offsets = Element::descendants(transforms.first(), "off");
    if (offsets.isEmpty() || !isZero(offsets.first(), "x") || !isZero(offsets.first(), "y")) return {};
    const QList<pugi::xml_node> extents = Element::descendants(transforms.first(), "ext");
    // The match is exact: on a slide 12192000 wide, a picture of 12191999 is refused. A missing
    // size is an empty optional, which equals no number.
    if (extents.isEmpty() || number(extents.first(), "cx") != size.cx || number(extents.first(), "cy") != size.cy)
        return {};
    const QList<pugi::xml_node> blips = Element::descendants(picture, "blip");
    // Children of the blip can change how the picture looks, for example its transparency, so a
    // blip with child elements is refused.
    if (blips.isEmpty() || !Element::nodes(blips.first()).isEmpty()) return {};
    if (!Element::descendants(picture, "ln").isEmpty() || !Element::descendants(picture, "effectLst").isEmpty())
        return {};
    for (const pugi::xml_node& geometry : Element::descendants(picture, "prstGeom"))
        if (std::string_view(geometry.attribute("prst").value()) != "rect") return {};
    return blips.first();
}

// Qt refuses decodes above 128 MiB by default; the largest picture accepted
// here needs about 200 MiB before it is scaled.
void allowLargestPicture() {
    // The static initialiser runs once per process, even when several threads arrive together. A
    // limit of 0 means none in Qt, so it is left alone, as is one that is already high enough.
    static const bool raised = [] {
        constexpr int neededMiB = 256;
        const int limit = QImageReader::allocationLimit();
        if (limit != 0 && limit < neededMiB) QImageReader::setAllocationLimit(neededMiB);
        return true;
    }();
    Q_UNUSED(raised);
}

// Rule 10: an opaque picture, decoded no larger than the page is shown.
std::optional<QImage> opaquePicture(const QByteArray& bytes, QSize shown) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The size is asked for before the pixels are decoded, so an oversized picture is turned away
    // without being loaded. A format that cannot tell its size is refused.
    const QSize size = reader.size();
    if (size.isEmpty()) return std::nullopt;
    const qint64 pixels = qint64(size.width()) * size.height();
    // For a page shown at 3840 x 2160 the limit is 49766400 pixels: 8000 x 6000 passes, 10000 x
    // 5000 does not.
    if (pixels > pixelsPerShownPixel * shown.width() * shown.height()) return std::nullopt;
    allowLargestPicture();
    // Shrinks a picture that is larger in both directions, until it just covers the shown size:
    // 7680 x 4800 is decoded as 3840 x 2400 for 3840 x 2160. Smaller pictures are not enlarged.
    if (size.width() > shown.width() && size.height() > shown.height())
        reader.setScaledSize(size.scaled(shown, Qt::KeepAspectRatioByExpanding));
    QImage image = reader.read();
    // Judged by the image format, not by its pixels: a picture with an alpha channel is refused
    // even if it is opaque throughout.
    if (image.isNull() || image.hasAlphaChannel()) return std::nullopt;
    return image;
}

// The slide's relationships part: ppt/slides/slide7.xml → ppt/slides/_rels/slide7.xml.rels.
QString relationshipsOf(const QString& member) {
    const QFileInfo part(member);
    return part.path() + QStringLiteral("/_rels/") + part.fileName() + QStringLiteral(".rels");
}

// Checks and draws slide by slide, holding one decoded picture at a time. A slide that fails late
// therefore gives false after earlier pages have been drawn.
bool renderSlides(const QUrl& deck, const QUrl& output, const SlideTools& tools) {
    const pugi::xml_document presentation = xml(deck, QStringLiteral("ppt/presentation.xml"), tools);
    const pugi::xml_document presentationLinks = xml(deck, QStringLiteral("ppt/_rels/presentation.xml.rels"), tools);
    const QList<pugi::xml_node> sizes = elements(presentation, "sldSz");
    if (sizes.isEmpty()) return false;
    const std::optional<double> cx = number(sizes.first(), "cx");
    const std::optional<double> cy = number(sizes.first(), "cy");
    // The page height is found by dividing by cx, so zero and negative sizes must stop here.
    if (!cx || !cy || *cx <= 0 || *cy <= 0) return false;
    const SlideSize size{*cx, *cy};
    const QList<pugi::xml_node> slides = elements(presentation, "sldId");
    if (slides.isEmpty() || slides.size() > 1000) return false;

    const QSizeF page(pageWidth, pageWidth * size.cy / size.cx);
    // A slide of 12192000 x 6858000 gives a page of 960 x 540 points and a shown size of 3840 x
    // 2160. The lower bound keeps a very flat slide from rounding to a height of 0.
    const QSize shown = (page * (shownWidth / pageWidth)).toSize().expandedTo(QSize(1, 1));
    QPdfWriter writer(output.toLocalFile());
    // At 72 dots per inch one painter unit is one point, so the page size in points also serves as
    // the drawing rectangle.
    writer.setResolution(72);
    // ExactMatch keeps Qt from replacing the size with a similar standard paper size.
    writer.setPageSize(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    bool firstPage = true;
    for (const pugi::xml_node& slideId : slides) {
        QList<pugi::xml_attribute> attributes;
        for (pugi::xml_attribute attribute = slideId.first_attribute(); attribute;
             attribute = attribute.next_attribute())
            attributes.push_back(attribute);
        // The entry also has a plain id, which is no relationship; the prefixed one leads to the
        // slide's part.
        const pugi::xml_attribute link = Element::firstRelationshipId(attributes);
        const std::optional<QString> member =
            related(presentationLinks, link ? std::optional(QString::fromUtf8(link.value())) : std::nullopt,
                    QStringLiteral("ppt"));
        if (!member) return false;
        const pugi::xml_document slide = xml(deck, *member, tools);
        const pugi::xml_node blip = fullSlidePicture(slide, size);
        if (!blip) return false;
        const pugi::xml_document slideLinks = xml(deck, relationshipsOf(*member), tools);
        // Picture targets are relative to the slide's own folder, not to "ppt".
        const std::optional<QString> picture = related(slideLinks, attr(blip, "embed"), QFileInfo(*member).path());
        if (!picture) return false;
        const std::optional<QImage> image = opaquePicture(entry(deck, *picture, pictureLimit, tools), shown);
        if (!image) return false;
        // Beginning the painter opens the first page, so newPage is called from the second slide
        // on; calling it for the first would leave a blank page.
        if (firstPage) {
            if (!painter.begin(&writer)) return false;
            firstPage = false;
        } else if (!writer.newPage()) {
            return false;
        }
        painter.drawImage(QRectF(QPointF(0, 0), page), *image);
    }
    // The slide list was not empty, so the painter is active here, and its end finishes the PDF.
    return painter.end();
}

}  // namespace

bool render(const QUrl& deck, const QUrl& output, const SlideTools& tools) {
    // Looks at the name alone and ignores case, so other decks are turned away before unzip runs.
    if (QFileInfo(deck.path()).suffix().toLower() != QStringLiteral("pptx")) return false;
    try {
        return renderSlides(deck, output, tools);
    } catch (const ShowError&) {
        return false;
    }
}

}  // namespace RasterSlides
