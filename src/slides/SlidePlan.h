#pragma once

#include "base/Json.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

// The plan of an interactive deck's slides. Boxes and points are fractions of
// the slide (origin top-left, y downwards); pages ("base", "black") index the
// deck's art PDF, slides ("page" of a button) index the list of plans; shape
// ids are the deck's decimal ids as text. Stored as "pages.json".

// One effect a trigger button starts.
struct SlideAction {
    QString kind{};  // "show", "hide", "spin", "shake", "move" or an exit filter such as "wipe(down)"
    QString target{};
    double seconds = 0;
    double delay = 0;
    double dx = 0;  // end offset of a move; 0 for every other kind
    double dy = 0;

    bool operator==(const SlideAction&) const = default;
    Json toJson() const;
    static SlideAction fromJson(const Json& json);
};

// A clickable region: a jump to `page`, or a trigger of its actions when
// `page` is absent.
struct SlideButton {
    QString id{};
    QRectF box{};
    std::optional<int> page{};
    QList<SlideAction> actions{};

    bool operator==(const SlideButton&) const = default;
    Json toJson() const;
    static SlideButton fromJson(const Json& json);
};

// A shape rendered on its own; its group is page `black` on black and
// `black` + 1 on white.
struct SlideLayer {
    QString id{};
    QRectF box{};
    QPointF center{};
    int black = 0;

    bool operator==(const SlideLayer&) const = default;
    Json toJson() const;
    static SlideLayer fromJson(const Json& json);
};

// A text shown as its covering shape is wiped away.
struct SlideCaption {
    QString cover{};
    QRectF box{};
    QString text{};

    bool operator==(const SlideCaption&) const = default;
    Json toJson() const;
    static SlideCaption fromJson(const Json& json);
};

// One slide of the source deck.
struct SlidePlan {
    QList<SlideCaption> captions{};
    int base = 0;
    QList<SlideLayer> layers{};
    QList<SlideButton> buttons{};
    QSet<QString> initiallyHidden{};
    bool limited = false;

    bool operator==(const SlidePlan&) const = default;
    Json toJson() const;
    static SlidePlan fromJson(const Json& json);
};

// "pages.json": one plan per slide, in slide order. Reading throws
// JsonDecodingError on any missing key or wrong type.
QByteArray encodePlans(const QList<SlidePlan>& plans);
QList<SlidePlan> decodePlans(const QByteArray& bytes);
