#pragma once

#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/GstMediaPipeline.h"
#include "controller/SelectedProject.h"
#include "guest/ProjectionWindow.h"
#include "platform/Preferences.h"
#include "platform/X11Displays.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// One controller on the headless session's real screens: the X server's
// displays, GStreamer pipelines, the real photo and movie caches and guest
// windows; the web pool, sound outputs and phone are fakes, and so are the
// slide conversions unless `soffice` names a LibreOffice to convert with.
struct GuestRig {
    SystemClock clock;
    ManualMotionSetting motion;
    MemoryPreferences defaults;
    QTemporaryDir dir;
    std::unique_ptr<Desk> desk;
    FakeSoundOutputs* sound = nullptr;  // the controller's, for tests that answer its device checks

    // `before` prepares what the controller finds stored when it starts.
    explicit GuestRig(const std::function<void(GuestRig&)>& before = {}, const QString& soffice = {}) {
        if (before) before(*this);
        auto outputs = std::make_unique<FakeSoundOutputs>();
        sound = outputs.get();
        desk = std::make_unique<Desk>(DeskPlatform{
            .defaults = defaults,
            .clock = clock,
            .motion = motion,
            .player = std::make_unique<MediaPlayer>(std::make_unique<GstMediaPipeline>(),
                                                    std::make_unique<GstMediaPipeline>(), clock),
            .sound = std::move(outputs),
            .webPages = std::make_unique<FakeWebPages>(),
            .webFeed = std::make_unique<FakeWebFeed>(),
            .slides = slideDecks(soffice),
            .displays = std::make_unique<X11Displays>(),
            .dialogs = {},
            .makeRemote = [](Desk&) { return std::make_unique<FakePhoneRemote>(); },
            .makeOutput = [](Desk& desk) { return std::make_unique<ProjectionWindow>(desk); },
        });
    }

    std::unique_ptr<SlideDecks> slideDecks(const QString& soffice) {
        if (soffice.isEmpty()) return std::make_unique<FakeSlideDecks>(clock);
        SlideTools tools;
        tools.soffice = soffice;
        return std::make_unique<ConvertingSlideDecks>(clock, tools);
    }

    ProjectorDisplay guestDisplay() const {
        for (const ProjectorDisplay& display : desk->projectorTargets.get())
            if (display.identity == QLatin1String("GUEST")) return display;
        return {};
    }
    ProjectionWindow* window() const { return dynamic_cast<ProjectionWindow*>(desk->output.get()); }

    // Starts projection on GUEST and waits for the guest window.
    bool project() {
        desk->startProjection(guestDisplay());
        return QTest::qWaitFor([&] { return !desk->preparingScreen && window() && window()->isVisible(); }, 10000);
    }

    Clip add(Clip clip) { return addToSelectedProject(*desk, std::move(clip)); }
    QUuid projectID() const { return desk->project().id; }

    // Cuts `clip` and waits until it is live.
    bool cut(const Clip& clip) {
        desk->play(clip, projectID());
        return QTest::qWaitFor([&] { return desk->liveID.get() == clip.id && !desk->taking; }, 15000);
    }

    QUrl photo(const QString& name, QColor colour, QSize size = QSize(1920, 1080)) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        image.save(path);
        return QUrl::fromLocalFile(path);
    }
};

// Where the session's GUEST monitor lies on the X screen.
inline const QRect guestArea(1280, 0, 1920, 1080);
