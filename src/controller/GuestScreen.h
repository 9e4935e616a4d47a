#pragma once

#include <QRectF>
#include <QString>

// The screen that holds the guest window, as the controller sees it.
struct GuestScreen {
    QString name;
    QRectF frame;  // in points
    double backingScale = 1;
    bool operator==(const GuestScreen&) const = default;
};
