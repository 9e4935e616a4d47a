#pragma once

#include "ToolRun.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>

// What the X server shows in `area` of its root window, read with
// ImageMagick's import: the real screen, video pictures included.
inline QImage screenshot(const QRect& area) {
    const ToolRun import = runTool("import", {"-window", "root", "png:-"}, 20000);
    if (!import.succeeded) return {};
    return QImage::fromData(import.output, "PNG").copy(area).convertToFormat(QImage::Format_RGB32);
}

// The same, read by this process straight from the X server, quick enough to
// catch each picture a change passes through.
inline QImage grabbedScreen(const QRect& area) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Channels within `tolerance` levels of each other.
inline bool near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}
