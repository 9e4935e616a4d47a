#pragma once

#include "console/ConsoleLookups.h"
#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/FakeGuestOutput.h"
#include "controller/FakeMediaPipeline.h"
#include "controller/SelectedProject.h"
#include "platform/FakeDisplays.h"
#include "platform/Preferences.h"
#include "web/PageServer.h"
#include "web/WebPagePool.h"

#include <QTest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

// The real console over a controller whose web pages are the real pool, on
// the manual clock, its pages served on loopback; the mirror and the phone
// are fakes that record what they were asked. Shown offscreen.
struct WebConsoleRig : ConsoleLookups {
    QWebEngineProfile profile;  // off the record
    ManualClock clock;
    ManualMotionSetting motion;
    MemoryPreferences defaults;
    PageServer server;
    GuestOutputLog guest;
    WebPagePool* pool = nullptr;
    FakeWebFeed* feed = nullptr;
    FakePhoneRemote* remote = nullptr;
    std::unique_ptr<Desk> desk;

    WebConsoleRig() {
        // Scripts open windows without a click, so tests can drive pop-ups.
        profile.settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        auto poolOwned = std::make_unique<WebPagePool>(profile, clock);
        pool = poolOwned.get();
        auto feedOwned = std::make_unique<FakeWebFeed>();
        feed = feedOwned.get();
        desk = std::make_unique<Desk>(DeskPlatform{
            .defaults = defaults,
            .clock = clock,
            .motion = motion,
            .player = std::make_unique<MediaPlayer>(std::make_unique<FakeMediaPipeline>(),
                                                    std::make_unique<FakeMediaPipeline>(), clock),
            .sound = std::make_unique<FakeSoundOutputs>(),
            .webPages = std::move(poolOwned),
            .webFeed = std::move(feedOwned),
            .slides = std::make_unique<FakeSlideDecks>(clock),
            .displays = std::make_unique<FakeDisplays>(),
            .dialogs = {},
            .makeRemote =
                [this](Desk&) {
                    auto made = std::make_unique<FakePhoneRemote>();
                    remote = made.get();
                    return made;
                },
            .makeOutput = [this](Desk&) { return std::make_unique<FakeGuestOutput>(guest); },
        });
        desk->phoneRemote();
        console = std::make_unique<Console>(*desk, nullptr);
        console->resize(1160, 790);
        console->show();
    }
    ~WebConsoleRig() {
        console.reset();
        desk.reset();
    }

    QUuid projectID() const { return desk->project().id; }
    Clip addPage(const QString& path, std::optional<double> zoom = std::nullopt) {
        return addToSelectedProject(*desk, Clip{.url = server.url(path), .section = Shelf::web, .webZoom = zoom});
    }
    // The guest screen as the controller sees it once the guest window is open.
    void openGuestScreen() { desk->activeScreen = GuestScreen{QStringLiteral("GUEST"), QRectF(0, 0, 1920, 1080), 1}; }

    // The approved take, as the web check's confirm makes it.
    bool approve(const Clip& clip) {
        desk->play(clip, projectID(), PlayOptions{.approved = true});
        return QTest::qWaitFor([&] { return desk->liveID.get() == clip.id && desk->webAllowed && !desk->taking; },
                               20000);
    }
    QWebEngineView* mainPage(const Clip& clip) const { return WebPagePool::view(pool->pageFor(clip.id)); }
    void script(QObject* page, const QString& source) const { WebPagePool::view(page)->page()->runJavaScript(source); }
    // The page opens a window at `path`; true once the pool has it as the clip's guest page, loaded.
    bool openPopup(QObject* opener, const Clip& clip, const QString& path) {
        QObject* before = pool->guest(clip.id);
        script(opener, QStringLiteral("window.open('%1')").arg(server.url(path).toString()));
        return QTest::qWaitFor(
            [&] { return pool->guest(clip.id) && pool->guest(clip.id) != before && pool->ready(pool->guest(clip.id)); },
            15000);
    }
};
