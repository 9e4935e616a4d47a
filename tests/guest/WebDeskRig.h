#pragma once

#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/GstMediaPipeline.h"
#include "guest/Picture.h"
#include "guest/ProjectionWindow.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "platform/X11Displays.h"
#include "web/SnapshotMirror.h"
#include "web/WebPagePool.h"

#include <QWebEngineProfile>

#include <functional>
#include <memory>

// The controller over the real web page pool and snapshot mirror on the
// session's screens, the guest window as its output, as the application has
// them; `pool` is set to the controller's pool, which follows its viewport.
// The phone remote is a fake unless `makeRemote` brings one.
inline std::unique_ptr<Desk> makeWebDesk(QWebEngineProfile& profile, Clock& clock, Preferences& defaults,
                                         WebPagePool*& pool,
                                         std::function<std::unique_ptr<DeskRemote>(Desk&)> makeRemote = {}) {
    if (!makeRemote) makeRemote = [](Desk&) { return std::make_unique<FakePhoneRemote>(); };
    auto pages = std::make_unique<WebPagePool>(profile, clock);
    pool = pages.get();
    auto desk = std::make_unique<Desk>(DeskPlatform{
        .defaults = defaults,
        .clock = clock,
        .motion = fullMotion(),
        .player = std::make_unique<MediaPlayer>(std::make_unique<GstMediaPipeline>(),
                                                std::make_unique<GstMediaPipeline>(), clock),
        .sound = std::make_unique<FakeSoundOutputs>(),
        .webPages = std::move(pages),
        .webFeed = std::make_unique<SnapshotMirror>(clock),
        .slides = std::make_unique<FakeSlideDecks>(clock),
        .displays = std::make_unique<X11Displays>(),
        .dialogs = {},
        .makeRemote = std::move(makeRemote),
        .makeOutput = [](Desk& desk) { return std::make_unique<ProjectionWindow>(desk); },
    });
    pool->followViewport(*desk);
    return desk;
}

// The console's copy of the guest picture on OPERATOR, which holds the page
// the console operates.
inline std::unique_ptr<Picture> showConsoleMonitor(Desk& desk) {
    auto monitor = std::make_unique<Picture>(desk, false);
    monitor->setWindowFlag(Qt::FramelessWindowHint);
    monitor->setGeometry(20, 20, 480, 270);
    monitor->show();
    return monitor;
}
