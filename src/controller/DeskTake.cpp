// The take engine: play() checks a request, renews the take token and hands
// the clip to its material step; commit() makes it live, fail() abandons it;
// clearPlayback() empties the guest screen.
#include "controller/Desk.h"

#include "controller/DeskRemote.h"
#include "controller/StandbyRules.h"
#include "library/Kind.h"
#include "library/Shelf.h"

#include <QFileInfo>
#include <QPointer>

namespace {

bool readableFile(const QUrl& url) {
    if (!url.isLocalFile()) return false;
    const QFileInfo info(url.toLocalFile());
    return info.exists() && info.isReadable();
}

// Two empty results compare equal, so in commit() a standby without a cue matches a take without
// one.
std::optional<QUuid> cueID(const std::optional<Cue>& cue) {
    return cue ? std::optional(cue->id) : std::nullopt;
}

}  // namespace

// Refusals up to the web check leave any take under way untouched. From setPending() on, this
// request replaces the earlier one, and each early exit must clear the pending state, through
// fail() or by hand for a page already live. Nothing here empties the guest screen; commit() does
// that when the new item goes live.
void Desk::play(const Clip& clip, const QUuid& projectID, const PlayOptions& options) {
    if (!canTake(projectID)) return;

    const auto owner = std::find_if(library->projects.begin(), library->projects.end(),
                                    [&](const Project& p) { return p.id == projectID; });
    // Both ID and URL must match: a clip relinked to another file since the request was made
    // counts as stale.
    const bool stillThere = owner != library->projects.end() &&
                            std::any_of(owner->clips.begin(), owner->clips.end(),
                                        [&](const Clip& c) { return c.id == clip.id && c.url == clip.url; });
    if (!stillThere) {
        message = StandbyText::staleClip;
        return;
    }

    const Shelf shelf = clip.shelf();
    if (shelf == Shelf::web && !options.approved) {
        // The operator confirms the page in the web check first; a running image waits meanwhile.
        if (timedImage() && !paused) toggle();
        inspection = Target{.project = projectID, .clip = clip, .cue = options.cue, .album = false, .page = {}};
        return;
    }

    webPages.cancelWait();
    preparing.cancel();
    prefetch.cancel();
    const Take take{QUuid::createUuid(), projectID, clip, options.cue, options.home};
    setPending(take.token);
    pendingClip = clip.id;
    taking = true;
    message = std::nullopt;
    // hideWeb() sets the note just before goHome(), so a home take has to keep it for commit().
    if (!options.home) withdrawalNote_ = std::nullopt;
    // Otherwise the outgoing image's dwell could run out and advance to another item while this
    // take loads.
    imageTimer.cancel();

    if (clip.placeholder.value_or(false)) {
        fail(QStringLiteral("快剪还没有成片，请先替换素材。"));
        return;
    }

    if (shelf == Shelf::web) {
        if (!accepts(Shelf::web, clip.url) || (clip.url.isLocalFile() && !readableFile(clip.url))) {
            fail(QStringLiteral("网页地址或本地文件无效。"));
            return;
        }
        if (liveID.get() == clip.id && liveProjectID == projectID) {
            // Already on the guest screen: only the approval changes.
            setPending(std::nullopt);
            pendingClip = std::nullopt;
            taking = false;
            webAllowed = options.approved;
            startMonitor();
            return;
        }
        // The page may become ready after the desk is gone; the guarded pointer turns that
        // callback into nothing.
        QPointer<Desk> self(this);
        const bool approved = options.approved;
        webPages.whenReady(clip, [self, take, approved](std::optional<QString> failure) {
            if (self) self->webReady(take, approved, failure);
        });
        return;
    }

    if (!readableFile(clip.url)) {
        fail(QStringLiteral("找不到「%1」，请重新添加。").arg(clip.url.fileName()));
        return;
    }
    preparing = TaskHandle::start();
    if (shelf == Shelf::slides)
        prepareSlides(take, options.resumePage);
    else if (kind(clip.url) == Kind::image)
        preparePhoto(take, options.album, options.pauseAlbum);
    else
        prepareVideo(take);
}

void Desk::commit(const Take& take) {
    // This comes first because it resets the live fields, `activeCue`, `resetHome` and `message`;
    // values set earlier would be lost.
    clearPlayback();
    liveProjectID = take.project;
    liveID = take.clip.id;
    activeCue = take.cue;
    resetHome = take.home;
    authorizedProject = std::nullopt;
    // The same clip staged under a different cue stays on standby.
    if (staged.get() && staged->value().clip.id == take.clip.id && cueID(staged->value().cue) == cueID(take.cue))
        staged = std::nullopt;
    // remember() needs `liveProjectID` and saves the fields set above, so it follows them.
    remember();
    std::optional<QString> note = std::exchange(withdrawalNote_, std::nullopt);
    if (note && take.home) message = *note;
}

void Desk::fail(const QString& text) {
    setPending(std::nullopt);
    pendingClip = std::nullopt;
    taking = false;
    withdrawalNote_ = std::nullopt;
    message = text;
    // The dwell timer was stopped when the take began; it waits for toggle().
    if (timedImage()) paused = true;
    // A standing video is marked paused so that the next toggle() resumes it; a hold or probe has
    // its own way out.
    if (duration > 0 && player.rate() == 0 && !soundHold.get() && !checkingSound) paused = true;
}

// Callers must set anything meant to survive after this call, as `message`, `finishedCue` and the
// live IDs are all reset. `staged`, `authorizedProject` and `withdrawalNote_` are not touched
// here.
void Desk::clearPlayback() {
    phoneRemote().revokeWeb();
    outputEpoch = QUuid::createUuid();

    webPages.cancelWait();
    preparing.cancel();
    preparing = {};
    prefetch.cancel();
    prefetch = {};

    poster = QImage();
    activeCue = std::nullopt;
    resetHome = false;
    webAllowed = false;
    webMuted = true;
    taking = false;
    raffleShow = std::nullopt;

    // Needs `liveID`, which is cleared further down.
    webPages.suspend(liveID);
    guestPage = WebView();
    operatingGuest = false;
    webFeed.stop();

    // Late seek and probe callbacks must find a new token before the player is emptied.
    invalidateOperation();
    movie = nullptr;
    soundHold = std::nullopt;
    pictureOnly = false;
    readingPosition = false;
    savedPosition = 0;

    albumRunning = false;
    if (interaction.get()) interaction.get()->cancel();
    interaction = nullptr;

    imageDeadline = std::nullopt;
    remainingImageTime = std::nullopt;
    finishedCue = std::nullopt;
    setPending(std::nullopt);
    pendingClip = std::nullopt;
    imageTimer.cancel();

    disconnect(status);
    status = {};
    // Paused, never stopped: stopping a playing pipeline holds the GUI thread.
    player.pause();
    player.clear();
    monitorItem = 0;

    still = QImage();
    stillFrames = QByteArray();
    liveID = std::nullopt;
    liveProjectID = std::nullopt;
    duration = 0.0;
    ended = false;
    paused = false;
    message = std::nullopt;
}
