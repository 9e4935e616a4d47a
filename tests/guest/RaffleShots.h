#pragma once

#include "guest/GuestRig.h"
#include "guest/Screenshot.h"
#include "raffle_screen/RaffleScreen.h"

#include <QImage>
#include <QPair>
#include <QTest>

#include <optional>
#include <utility>

// Comparing what GUEST shows of a raffle screen with its offscreen picture.

// The largest difference of any channel of any pixel.
inline int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            largest =
                std::max({largest, std::abs(qRed(left[x]) - qRed(right[x])),
                          std::abs(qGreen(left[x]) - qGreen(right[x])), std::abs(qBlue(left[x]) - qBlue(right[x]))});
    }
    return largest;
}

// Rows of two pictures that differ by more than `tolerance` levels.
inline QPair<int, int> changedRows(const QImage& a, const QImage& b, int tolerance) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < a.height(); ++y)
        if (largestDifference(a.copy(0, y, a.width(), 1), b.copy(0, y, b.width(), 1)) > tolerance) {
            if (first < 0) first = y;
            last = y;
        }
    return {first, last};
}

// What GUEST shows, taken while the screen stayed on one timeline entry, with that moment.
inline std::optional<std::pair<QImage, double>> steadyShot(RaffleScreen* screen) {
    for (int attempt = 0; attempt < 30; ++attempt) {
        QTest::qWait(20);  // the entry's paint reaches the X server
        const double moment = screen->moment();
        const QImage shot = screenshot(guestArea);
        if (screen->moment() == moment) return std::pair(shot, moment);
    }
    return std::nullopt;
}
