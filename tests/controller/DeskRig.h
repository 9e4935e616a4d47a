#pragma once

#include "controller/Desk.h"
#include "controller/DeskFakes.h"
#include "controller/FakeGuestOutput.h"
#include "controller/FakeMediaPipeline.h"
#include "controller/SelectedProject.h"
#include "library/ClipLists.h"
#include "platform/FakeDisplays.h"
#include "platform/Preferences.h"

#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A small still for tests that need a picture and not its content.
inline QImage whitePicture() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Puts `clip` of the selected project live by hand, as a commit leaves it.
inline void makeLive(Desk& desk, const Clip& clip) {
    desk.liveProjectID = desk.project().id;
    desk.liveID = clip.id;
}

// What a rig may use in place of its defaults: a settings file on disk, read
// as the application reads its own store, and the slide cache's bound.
struct DeskRigSetup {
    QString settingsFile{};
    std::shared_ptr<SlideCacheRoom> slideRoom{};
};

// One controller over fakes, with the pieces the tests drive kept at hand.
// Files named in a test are created in `dir` so the take finds them readable.
struct DeskRig {
    ManualClock clock;
    ManualMotionSetting motion;
    MemoryPreferences defaults;
    QStringList pipelineCalls[2];
    FakeMediaPipeline* pipelines[2] = {};
    FakeSoundOutputs* sound = nullptr;
    FakeWebPages* web = nullptr;
    FakeWebFeed* feed = nullptr;
    FakeSlideDecks* slides = nullptr;
    FakeDisplays* displays = nullptr;
    FakePhoneRemote* remote = nullptr;
    ScriptedDialogs* dialogs = nullptr;
    SlideCacheLookup slideCache;  // where the controller finds converted decks; empty: nowhere
    int remotesMade = 0;
    // When set before the remote's first use, it makes the controller's remote in place of the fake.
    std::function<std::unique_ptr<DeskRemote>(Desk&)> makeRemote;
    GuestOutputLog guest;
    QTemporaryDir dir;
    std::optional<SettingsPreferences> settings;  // the store when the rig runs on a settings file
    std::unique_ptr<Desk> desk;

    // `before` prepares the store and `outputs` the sound outputs that start-up
    // finds; `realSlides`, when given, takes the place of the fake slide decks.
    explicit DeskRig(std::function<void(MemoryPreferences&)> before = {}, DisplayLayout layout = {},
                     std::function<void(FakeSoundOutputs&)> outputs = {},
                     std::unique_ptr<SlideDecks> realSlides = {}) {
        if (before) before(defaults);
        build(defaults, std::move(layout), std::move(outputs), std::move(realSlides), {});
    }
    explicit DeskRig(const DeskRigSetup& setup) {
        if (!setup.settingsFile.isEmpty()) settings.emplace(setup.settingsFile);
        build(settings ? static_cast<Preferences&>(*settings) : defaults, {}, {}, {}, setup.slideRoom);
    }

    void build(Preferences& store, DisplayLayout layout, std::function<void(FakeSoundOutputs&)> outputs,
               std::unique_ptr<SlideDecks> realSlides, std::shared_ptr<SlideCacheRoom> slideRoom) {
        auto displaysOwned = std::make_unique<FakeDisplays>();
        displaysOwned->layout = std::move(layout);
        displays = displaysOwned.get();
        auto a = std::make_unique<FakeMediaPipeline>(&pipelineCalls[0]);
        auto b = std::make_unique<FakeMediaPipeline>(&pipelineCalls[1]);
        pipelines[0] = a.get();
        pipelines[1] = b.get();
        auto soundOwned = std::make_unique<FakeSoundOutputs>();
        sound = soundOwned.get();
        if (outputs) outputs(*sound);
        auto webOwned = std::make_unique<FakeWebPages>();
        web = webOwned.get();
        auto feedOwned = std::make_unique<FakeWebFeed>();
        feed = feedOwned.get();
        auto slidesOwned = std::make_unique<FakeSlideDecks>(clock);
        slides = realSlides ? nullptr : slidesOwned.get();
        auto dialogsOwned = std::make_unique<ScriptedDialogs>();
        dialogs = dialogsOwned.get();
        desk = std::make_unique<Desk>(DeskPlatform{
            .defaults = store,
            .clock = clock,
            .motion = motion,
            .player = std::make_unique<MediaPlayer>(std::move(a), std::move(b), clock),
            .sound = std::move(soundOwned),
            .webPages = std::move(webOwned),
            .webFeed = std::move(feedOwned),
            .slides = realSlides ? std::move(realSlides) : std::move(slidesOwned),
            .displays = std::move(displaysOwned),
            .dialogs = std::move(dialogsOwned),
            .makeRemote = [this](Desk& model) -> std::unique_ptr<DeskRemote> {
                ++remotesMade;
                if (makeRemote) return makeRemote(model);
                auto made = std::make_unique<FakePhoneRemote>();
                remote = made.get();
                return made;
            },
            .makeOutput = [this](Desk&) { return std::make_unique<FakeGuestOutput>(guest); },
            .slideCache = [this](const QUrl& deck) { return slideCache ? slideCache(deck) : std::nullopt; },
            .slideRoom = std::move(slideRoom),
        });
    }

    // A readable file in the rig's folder.
    QUrl file(const QString& name) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return QUrl::fromLocalFile(dir.filePath(name));
    }

    // Adds a clip to the selected project and returns it.
    Clip add(Clip clip) { return addToSelectedProject(*desk, std::move(clip)); }
    QUuid projectID() const { return desk->project().id; }

    FakeMediaPipeline& livePipeline() { return *pipelines[desk->player.livePipeline()]; }
    bool livePlaying() { return desk->player.livePipeline() >= 0 && livePipeline().playing; }
};
