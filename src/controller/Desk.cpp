/*
 * Brings the show controller up, reacts to writes of its library, safe mode and blackout, and
 * answers questions derived from its state. A write to one of those fields runs a follow function
 * here, which stores, clears or forwards what depends on it. The live project and clip are looked
 * up by id on each call, so edits to the library show without being copied into the live state.
 */
#include "controller/Desk.h"

#include "controller/DeskRules.h"
#include "controller/GuestOutput.h"
#include "controller/DeskRemote.h"
#include "controller/SoundOutputs.h"
#include "platform/Displays.h"
#include "platform/Preferences.h"

#include <QPointer>

#include <cmath>

namespace {

constexpr const char* safeModeKey = "safe22";
constexpr const char* resumeKey = "resume22";

// The previous run's resume point; none when absent or not a ResumePoint.
std::optional<ResumePoint> storedResumePoint(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QByteArray) return std::nullopt;
    try {
        return ResumePoint::fromJson(json::parse(stored.toByteArray()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Members are built in the header's declaration order, not the order written here. The owned
// pointers must come before the references bound to them, and unreadableLibrary_ before library,
// whose load fills it; declared later, it would be reset to empty after the load.
Desk::Desk(DeskPlatform platform, QObject* parent)
    : QObject(parent),
      ownedPlayer_(std::move(platform.player)),
      sound_(std::move(platform.sound)),
      ownedWebPages_(std::move(platform.webPages)),
      ownedWebFeed_(std::move(platform.webFeed)),
      slides_(std::move(platform.slides)),
      ownedDisplays_(std::move(platform.displays)),
      dialogs_(std::move(platform.dialogs)),
      slideCache_(std::move(platform.slideCache)),
      slideRoom_(std::move(platform.slideRoom)),
      makeRemote_(std::move(platform.makeRemote)),
      makeOutput_(std::move(platform.makeOutput)),
      clock_(platform.clock),
      motion_(platform.motion),
      libraryStore_(platform.defaults),
      defaults(platform.defaults),
      player(*ownedPlayer_),
      webPages(*ownedWebPages_),
      webFeed(*ownedWebFeed_),
      displays(*ownedDisplays_),
      // The first value: the observer runs only for later writes.
      library(announce_, LibraryState::load(platform.defaults, &unreadableLibrary_),
              [this](const LibraryState& old) { followLibrary(old); }) {
    // Written back through the observer, so the store holds a boolean after every start.
    safeMode = storedSafeMode(defaults.value(safeModeKey));
    lastPosition = storedResumePoint(defaults.value(resumeKey));

    installWebCallbacks();
    // The player pauses on the last frame at the end of an item by itself and
    // never waits to buffer ahead.
    QPointer<Desk> self(this);
    sound_->listen([self] {
        // Followed after the listener has returned, never inside it.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self) self->followAudioOutput();
            },
            Qt::QueuedConnection);
    });
    followAudioOutput();
    connect(&player, &MediaPlayer::itemEnded, this, &Desk::itemEnded);
    followScreens();
    displaysChanged();
    // The first library value ran no observer, so the decks are reported by hand here.
    keepLibraryDecks();
    removeLeftStaging();
    // Written last, so that it replaces any sentence the steps above left.
    if (unreadableLibrary_) message = *unreadableLibrary_;
}

// Defined here, where GuestOutput, DeskRemote and SoundOutputs are complete types; the header
// merely declares them, and unique_ptr cannot delete an incomplete type.
Desk::~Desk() = default;

// --- Observers ----------------------------------------------------------------

void Desk::followLibrary(const LibraryState& old) {
    remoteRevision = QUuid::createUuid();
    keepLibraryDecks();
    // The observer gets the old value while `library` already holds the new one, so the pairing
    // ends on a change of project and survives plain edits.
    if (old.selected != library->selected) phoneRemote().stop(QStringLiteral("已切换项目，请重新配对"));
}

void Desk::followSafeMode() {
    defaults.setValue(safeModeKey, safeMode.get());
    defaults.sync();
    staged = std::nullopt;
}

void Desk::followBlackout() {
    if (output) output->setBlackedOut(isBlackedOut);
}

void Desk::setPending(std::optional<QUuid> token) {
    pending_ = token;
    // A token leaves `taking` as it is. Replacing one token by another makes isCurrent() false for
    // the earlier take.
    if (!token) taking = false;
}

DeskRemote& Desk::phoneRemote() {
    if (!phoneRemote_) phoneRemote_ = makeRemote_(*this);
    return *phoneRemote_;
}

// --- Derived values -------------------------------------------------------------

const Project& Desk::project() const {
    const QList<Project>& projects = library->projects;
    for (const Project& candidate : projects)
        if (candidate.id == library->selected) return candidate;
    // The list must hold at least one project, as front() on an empty one is undefined. The result
    // refers into the library, so it must not be kept across a library write.
    return projects.front();
}

std::optional<Project> Desk::liveProject() const {
    if (!liveProjectID) return std::nullopt;
    for (const Project& candidate : library->projects)
        if (candidate.id == *liveProjectID) return candidate;
    return std::nullopt;
}

std::optional<Clip> Desk::live() const {
    const std::optional<Project> owner = liveProject();
    if (!owner || !liveID.get()) return std::nullopt;
    for (const Clip& clip : owner->clips)
        if (clip.id == *liveID.get()) return liveView(clip, activeCue, resetHome);
    return std::nullopt;
}

double Desk::outputAspect() const {
    return ::outputAspect(activeScreen.get() ? std::optional(activeScreen->value().frame) : std::nullopt,
                          project().ratio);
}

bool Desk::isDrawing() const {
    return raffleShow.get() && raffleShow->value().phase == RaffleShow::Phase::rolling;
}

bool Desk::timedImage() const {
    if (still->isNull() || interaction.get()) return false;
    const std::optional<Clip> clip = live();
    return clip && (albumRunning || endsByTimer(clip->end));
}

double Desk::position() const {
    const double time = player.position();
    // While reading, a player at 12.5 gives 12.5; a NaN or infinite time, or reading switched off,
    // gives savedPosition instead.
    return readingPosition && std::isfinite(time) ? time : savedPosition;
}
