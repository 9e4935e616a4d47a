// The sound-output confirmation: a video's sound reaches the guests only
// through an output that passed the device check since it last changed.
// Every doubt holds the video paused and muted at its position with a
// sentence in `soundHold`, until the operator retries or goes on without sound.
#include "controller/Desk.h"

#include "controller/Await.h"
#include "controller/SoundOutputs.h"
#include "controller/SoundRules.h"

#include <algorithm>
#include <cmath>

// Moves a video between playing with sound, being held, and running picture-only. prepareSound()
// either installs the full movie at once or shows its silent picture while the output is probed;
// install() loads and seeks, begin() lifts the mute, and resumeVideo() plays and starts the
// progress poll. A failed probe, a changed output or a stall ends in holdMovie(). `operation` ties
// these asynchronous steps together: renewing it makes callbacks with the old token return without
// effect. The probe's watchdog and the progress poll share `playbackCheck` and `checkTimer_`, so
// starting one replaces the other.
void Desk::cancelPlaybackCheck() {
    playbackCheck.cancel();
    checkTimer_.cancel();
}

void Desk::invalidateOperation() {
    operation = QUuid::createUuid();
    cancelPlaybackCheck();
    checkingSound = false;
}

// The player's clock counts only while `readingPosition` is set; during a load, seek or hold the
// last saved value stands. With a duration of 90, a reading of 90.4 becomes 90.0, and a duration
// of 0 gives 0. The flag is cleared, so a second call in a row keeps the first result.
void Desk::retainPosition() {
    const double time = player.position();
    const double at = readingPosition && std::isfinite(time) ? time : savedPosition;
    savedPosition = std::clamp(at, 0.0, std::max(duration.get(), 0.0));
    readingPosition = false;
}

// The position is read before anything is paused or replaced. `soundHold` is set before install(),
// because begin() looks at it to keep the player muted and `readingPosition` off. Raising
// `routeDoubts_` voids a proveOutput() still under way.
void Desk::holdMovie(const QString& text) {
    if (!movie) return;
    retainPosition();
    invalidateOperation();
    player.setMuted(true);
    player.pause();
    paused = true;
    pictureOnly = false;
    soundHold = text;
    needsSoundConfirmation = true;
    testedRoute = std::nullopt;
    ++routeDoubts_;
    if (!player.currentItem()) install(movie->picture, false, true);
}

void Desk::install(const QUrl& asset, bool play, bool silent) {
    const QUuid token = operation;
    player.setMuted(true);
    player.pause();
    // The sound goes to the output that was checked, not to whatever the system picks.
    if (!silent) player.setAudioDevice(route ? route->uid.toUtf8() : QByteArray());
    disconnect(status);
    const MediaPlayer::Item item = player.install(MediaSource{asset, !silent});
    monitorItem = item;
    paused = !play;
    readingPosition = false;
    status =
        connect(&player, &MediaPlayer::itemFailed, this, [this, item](MediaPlayer::Item failed, const QString& reason) {
            if (failed != item || player.currentItem() != item || soundHold.get() || checkingSound) return;
            holdMovie(playbackFailure(reason));
        });
    if (savedPosition > 0) {
        // Polling starts before the seek, so a seek that never reports back is still watched; an
        // unfinished one does not reach begin().
        if (play) watchProgress(item);
        player.seek(savedPosition, [this, token, item, silent](bool finished) {
            if (finished) begin(token, item, silent);
        });
    } else {
        begin(token, item, silent);
    }
}

void Desk::begin(const QUuid& token, MediaPlayer::Item item, bool silent) {
    // The probe installs the picture and then the full movie under one `operation`, so the token
    // alone can't tell their callbacks apart; the item does.
    if (operation != token || player.currentItem() != item) return;
    if (!silent) {
        followAudioOutput();
        // followAudioOutput() may have just held the movie, which renews `operation`; going on
        // would undo that state.
        if (operation != token) return;
    }
    readingPosition = !soundHold.get();
    player.setMuted(silent || soundHold.get());
    if (paused) return;
    if (!soundHold.get()) resumeVideo();
}

void Desk::resumeVideo() {
    followAudioOutput();
    if (!player.currentItem() || soundHold.get() || checkingSound) return;
    player.play();
    watchProgress(player.currentItem());
}

void Desk::followAudioOutput() {
    const std::optional<SoundRoute> next = sound_->current();
    sound_->watch(next ? std::optional(next->device) : std::nullopt);
    if (next == route) return;
    // The very first reading after start-up, from none to a device, asks for nothing.
    if (route || testedRoute) needsSoundConfirmation = true;
    const std::optional<Clip> clip = live();
    if (clip && clip->shelf() == Shelf::web && !webMuted) {
        changeWebSound(false);
        message = SoundText::webPaused;
    }
    route = next;
    testedRoute = std::nullopt;
    ++routeDoubts_;
    outputName = next ? next->name : SoundText::noDevice;
    if (movie && movie->hasAudio) {
        if (clip && clip->muted.value_or(false)) return;
        needsSoundConfirmation = true;
        // A finished or picture-only movie isn't held, but the confirmation stays due: restart()
        // then holds a finished one instead of replaying it.
        if (!pictureOnly && !ended) holdMovie(SoundText::changed);
    }
}

void Desk::prepareSound() {
    if (!movie) return;
    invalidateOperation();
    const QUuid token = operation;
    if (!route) {
        holdMovie(SoundText::noOutput);
        return;
    }
    soundHold = std::nullopt;
    switch (soundCheck(true, testedRoute && *testedRoute == *route, needsSoundConfirmation)) {
        case SoundCheck::noOutput:
            return;
        case SoundCheck::playNow:
            install(movie->full, true, false);
            return;
        case SoundCheck::probe:
            break;
    }
    checkingSound = true;
    paused = true;
    // The guests see the first picture meanwhile: silent, paused at the position.
    install(movie->picture, false, true);
    const SoundRoute probed = *route;
    playbackCheck = TaskHandle::start();
    const TaskHandle watchdog = playbackCheck;
    checkTimer_ = clock_.after(soundCheckLimit, this, [this, token, watchdog] {
        if (watchdog.isCancelled() || operation != token) return;
        holdMovie(SoundText::timedOut);
    });
    await<bool>(sound_->ready(probed.device), this, [this, token, probed](Outcome<bool> checked) {
        // After a time-out holdMovie() has renewed the token, so a late success can't start the
        // sound.
        if (operation != token) return;
        followAudioOutput();
        if (operation != token) return;
        if (checked.value.value_or(false)) {
            cancelPlaybackCheck();
            testedRoute = probed;
            needsSoundConfirmation = false;
            checkingSound = false;
            install(movie->full, true, false);
        } else {
            holdMovie(SoundText::wontStart);
        }
    });
}

void Desk::proveOutput() {
    if (!route || (testedRoute && *testedRoute == *route) || (proving_ && *proving_ == *route)) return;
    const SoundRoute probed = *route;
    // Comparing routes alone isn't enough. If the output is seen to go from A to B and back to A
    // during the check, the route matches again, but `routeDoubts_` has risen by at least two and
    // the result is dropped.
    const quint64 doubts = routeDoubts_;
    proving_ = probed;
    await<bool>(sound_->ready(probed.device), this, [this, probed, doubts](Outcome<bool> checked) {
        if (proving_ == probed) proving_ = std::nullopt;
        if (checked.value.value_or(false) && doubts == routeDoubts_ && route == probed) testedRoute = probed;
    });
}

void Desk::watchProgress(MediaPlayer::Item item) {
    cancelPlaybackCheck();
    playbackCheck = TaskHandle::start();
    auto watch = std::make_shared<ProgressWatch>(player.position(), clock_.now());
    pollProgress(item, playbackCheck, watch);
}

void Desk::pollProgress(MediaPlayer::Item item, TaskHandle task, std::shared_ptr<ProgressWatch> watch) {
    checkTimer_ = clock_.after(ProgressWatch::interval, this, [this, item, task, watch] {
        if (task.isCancelled() || player.currentItem() != item || paused || ended) return;
        // Each poll reads the output too, so a change is noticed during playback; a hold made
        // there cancels `task`.
        followAudioOutput();
        if (task.isCancelled()) return;
        if (watch->stalled(player.position(), clock_.now())) {
            holdMovie(SoundText::stalled);
            return;
        }
        pollProgress(item, task, watch);
    });
}

void Desk::retrySound() {
    if (!movie || !movie->hasAudio) return;
    followAudioOutput();
    retainPosition();
    player.setMuted(true);
    player.pause();
    pictureOnly = false;
    prepareSound();
}

void Desk::continuePicture() {
    if (!soundHold.get() && !checkingSound) return;
    retainPosition();
    if (!movie) return;
    // Drops a probe still running, whose success would otherwise install the full movie over the
    // silent picture.
    invalidateOperation();
    soundHold = std::nullopt;
    pictureOnly = true;
    install(movie->picture, true, true);
}
