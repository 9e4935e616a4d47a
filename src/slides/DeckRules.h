#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <optional>

// The interactive builder's arithmetic, free of any XML: boxes are slide
// fractions (origin top-left, y downwards), lengths EMU, times seconds.
namespace DeckRules {

// The upright box around a shape turned by `rot` (60000ths of a degree)
// about its centre, as fractions of the slide; it may reach past 0…1.
QRectF enclosingBox(double x, double y, double cx, double cy, double rot, double slideWidth, double slideHeight);

// The slide a "ppaction://hlinkshowjump?jump=<word>" action leads to from
// slide `index` of `count`; none for any other action.
std::optional<int> jumpPage(QStringView action, int index, int count);

// What an effect node asks for, as far as playback can reproduce it.
struct EffectNode {
    QString presetClass{};
    QString presetId{};
    QString repeatCount{};
    bool untilNextClick = false;      // an "onNext" condition below the node
    std::optional<QString> filter{};  // of its first "animEffect"
    std::optional<QString> path{};    // of its first "animMotion"
};
struct EffectKind {
    QString kind{};
    bool reveals = false;  // an entrance: the target starts hidden
    double dx = 0;
    double dy = 0;
};
// None for an effect playback does not reproduce (the slide is then limited).
std::optional<EffectKind> effectKind(const EffectNode& node);

// An effect's length from the "dur" values (milliseconds) found below it:
// the largest, 0.25 s when none, kept within 0.001…10 s.
double effectSeconds(const QList<double>& durations);

// Start times of one trigger's effects: every effect plays from the click,
// except that one following the previous ("afterEffect") starts when all
// before it have ended.
class EffectClock {
  public:
    // The effect's start; `delayMs` is its own delay, none or negative as 0.
    double start(bool afterPrevious, std::optional<double> delayMs, double seconds);

  private:
    double groupStart_ = 0;
    double latestEnd_ = 0;
};

// A layer's box: the shape's box with a small margin against antialiased
// edges, cut to the slide; none when nothing of it lies on the slide.
std::optional<QRectF> layerBox(const QRectF& shapeBox);

// Layer groups hold shapes whose boxes do not overlap, so that one black and
// one white page show them all. The index of the first group `box` fits,
// or `groups.size()` for a new one.
int firstFitGroup(const QList<QList<QRectF>>& groups, const QRectF& box);

// Pages of one slide: its base page, then a black and a white page per
// layer group.
int blackPage(int base, int group);
int pagesAfter(int base, int groups);
constexpr int pageLimit = 1600;

// A WordArt shape inside a group: its centre on the slide from its own
// offset and extent in the group's child frame.
struct GroupFrame {
    QPointF offset{};       // the group's "off", EMU
    QPointF childOffset{};  // "chOff"
    QPointF scale{};        // "ext" / "chExt"
};
QPointF captionCentre(const GroupFrame& group, const QRectF& shapeInGroup, double slideWidth, double slideHeight);
// Whether a text belongs to the cover wiped over it: its centre lies within
// the cover grown by 10 % of its width and 15 % of its height on each side.
bool underCover(const QRectF& cover, const QPointF& centre);

// Whether a name may become a member of the rewritten package: no "..", no
// leading "/" and no control characters (a line feed would split the list
// handed to zip).
bool acceptsPartName(const QString& name);

}  // namespace DeckRules
