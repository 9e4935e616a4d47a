/*
 * Works out boxes, page numbers, effect kinds and start times for the interactive build, touching
 * neither files nor XML. Analysis turns shapes and effects into such values; layering then trims
 * the boxes, packs them into groups and numbers the pages. Input that cannot be reproduced comes
 * back as an empty optional, which callers must test. Only the effect clock keeps state between
 * calls; everything else depends on its arguments alone.
 */
#include "slides/DeckRules.h"

#include "slides/StrictNumber.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace DeckRules {

QRectF enclosingBox(double x, double y, double cx, double cy, double rot, double slideWidth, double slideHeight) {
    const double angle = rot / 60000 * std::numbers::pi / 180;
    // A quarter turn swaps the sides about a fixed centre: with cx 400, cy 200 and rot 5400000 the
    // angle is 90°, so the box is 200 wide and 400 high, starting 100 right of x and 100 above y.
    const double width = std::abs(cx * std::cos(angle)) + std::abs(cy * std::sin(angle));
    const double height = std::abs(cx * std::sin(angle)) + std::abs(cy * std::cos(angle));
    return QRectF((x + (cx - width) / 2) / slideWidth, (y + (cy - height) / 2) / slideHeight, width / slideWidth,
                  height / slideHeight);
}

std::optional<int> jumpPage(QStringView action, int index, int count) {
    const QString prefix = QStringLiteral("ppaction://hlinkshowjump?jump=");
    if (!action.startsWith(prefix)) return std::nullopt;
    const QStringView word = action.mid(prefix.size());
    const int last = count - 1;
    // Jumps stop at the ends and do not wrap: on index 4 of 5 slides, "nextslide" gives min(5, 4)
    // = 4, the same slide.
    if (word == u"nextslide") return std::min(index + 1, last);
    if (word == u"previousslide") return std::max(index - 1, 0);
    if (word == u"firstslide") return 0;
    if (word == u"lastslide") return last;
    return std::nullopt;
}

namespace {

std::optional<EffectKind> motion(const std::optional<QString>& path) {
    if (!path) return std::nullopt;
    const QStringList pieces = path->split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // "M 0 0 L 0.25 0.1" splits into six pieces and moves by 0.25, 0.1. The start point is not
    // read, and pieces after the sixth are ignored, so just the first line segment counts.
    if (pieces.size() < 6 || pieces[0] != u'M' || pieces[3] != u'L') return std::nullopt;
    const std::optional<double> dx = strictNumber(pieces[4].toStdString());
    const std::optional<double> dy = strictNumber(pieces[5].toStdString());
    if (!dx || !dy) return std::nullopt;
    return EffectKind{.kind = QStringLiteral("move"), .dx = *dx, .dy = *dy};
}

}  // namespace

std::optional<EffectKind> effectKind(const EffectNode& node) {
    if (node.presetClass == u"entr") return EffectKind{.kind = QStringLiteral("show"), .reveals = true};
    if (node.presetClass == u"exit") return EffectKind{.kind = node.filter.value_or(QStringLiteral("hide"))};
    if (node.presetClass == u"emph") {
        if (node.presetId == u"8" && node.repeatCount == u"indefinite" && node.untilNextClick)
            return EffectKind{.kind = QStringLiteral("spin")};
        if (node.presetId == u"32") return EffectKind{.kind = QStringLiteral("shake")};
        return std::nullopt;
    }
    if (node.presetClass == u"path") return motion(node.path);
    return std::nullopt;
}

double effectSeconds(const QList<double>& durations) {
    const double seconds = durations.isEmpty() ? 0.25 : *std::max_element(durations.begin(), durations.end()) / 1000;
    // Clamping would let NaN through, since every ordering comparison with it is false.
    if (std::isnan(seconds)) return 0.001;
    return std::clamp(seconds, 0.001, 10.0);
}

double EffectClock::start(bool afterPrevious, std::optional<double> delayMs, double seconds) {
    // The moved start also holds for later effects that do not follow on: after effects ending at
    // 1 and 2.5 s, an "afterEffect" begins at 2.5 s, and so does its undelayed companion.
    if (afterPrevious) groupStart_ = latestEnd_;
    const double delay = delayMs && *delayMs > 0 ? *delayMs / 1000 : 0;
    const double begins = groupStart_ + delay;
    latestEnd_ = std::max(latestEnd_, begins + seconds);
    return begins;
}

std::optional<QRectF> layerBox(const QRectF& shapeBox) {
    const QRectF grown = shapeBox.adjusted(-0.004, -0.006, 0.004, 0.006).intersected(QRectF(0, 0, 1, 1));
    if (grown.isEmpty()) return std::nullopt;
    return grown;
}

int firstFitGroup(const QList<QList<QRectF>>& groups, const QRectF& box) {
    // Boxes that merely share an edge do not intersect, so they can share a group.
    for (int g = 0; g < groups.size(); ++g)
        if (std::none_of(groups[g].begin(), groups[g].end(),
                         [&](const QRectF& member) { return member.intersects(box); }))
            return g;
    return int(groups.size());
}

int blackPage(int base, int group) {
    return base + 1 + 2 * group;
}

int pagesAfter(int base, int groups) {
    return base + 1 + 2 * groups;
}

QPointF captionCentre(const GroupFrame& group, const QRectF& shapeInGroup, double slideWidth, double slideHeight) {
    const QPointF centre = shapeInGroup.topLeft() + QPointF(shapeInGroup.width() * 0.5, shapeInGroup.height() * 0.5);
    return QPointF(((centre.x() - group.childOffset.x()) * group.scale.x() + group.offset.x()) / slideWidth,
                   ((centre.y() - group.childOffset.y()) * group.scale.y() + group.offset.y()) / slideHeight);
}

bool underCover(const QRectF& cover, const QPointF& centre) {
    const double dx = 0.1 * cover.width();
    const double dy = 0.15 * cover.height();
    return cover.adjusted(-dx, -dy, dx, dy).contains(centre);
}

bool acceptsPartName(const QString& name) {
    if (name.contains(QStringLiteral("..")) || name.startsWith(u'/')) return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

}  // namespace DeckRules
