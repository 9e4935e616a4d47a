#pragma once

#include "base/Json.h"
#include "slides/SlidePlan.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// One entry of the list of buttons the phone may press now: the button's
// position in the page's plan (−1 for the entry that stops a spin), its box in
// slide fractions (none for the stop entry) and the label the phone shows.
struct PhoneButton {
    static constexpr int stopSpin = -1;
    // The phone lists only the first buttons of a page.
    static constexpr int listLimit = 48;

    int n = 0;
    std::optional<QRectF> rect{};
    QString name{};

    bool operator==(const PhoneButton&) const = default;
    // {"n", "rect": [minX, minY, width, height], "name"}; no "rect" for the stop entry.
    Json toJson() const;

    // The phone's label of button `position` of a plan.
    static QString label(const SlideButton& button, int position);
    static PhoneButton stop();
};

Json phoneButtonsJson(const QList<PhoneButton>& buttons);
