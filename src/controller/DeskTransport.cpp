// The live item between its take and its end: the dwell timer of a timed
// image, pause and resume, replay and stop at the start point, seeking, the
// neighbouring items, and the end of an item by its end mode.
#include "controller/Desk.h"

#include "controller/DeskRules.h"
#include "controller/SoundRules.h"
#include "controller/TransportRules.h"

#include <algorithm>
#include <cmath>

// Drives the live item: an image by a dwell timer, a video by seeks and the player's own end.
// scheduleImage() arms the timer, whose expiry steps a running album or calls finish();
// itemEnded() brings a video to the same finish(), which applies the clip's end mode. restart()
// and stopVideo() set `paused` before they call seek() or scheduleImage(), since both act on that
// flag.
void Desk::scheduleImage(std::optional<double> remaining) {
    imageTimer.cancel();
    imageDeadline = std::nullopt;
    remainingImageTime = std::nullopt;
    if (!timedImage() || paused) return;
    const std::optional<Clip> clip = live();
    if (!clip) return;
    const std::optional<Project> owner = liveProject();
    const double dwell =
        remaining ? *remaining
                  : freshDwell(albumRunning, owner ? std::optional(owner->interval()) : std::nullopt, clip->seconds);
    // At clock 100 with a dwell of 8 the deadline is 108; toggle() works out the remaining time
    // from it when pausing.
    imageDeadline = clock_.now() + dwell;
    const QUuid clipID = clip->id;
    imageTimer = clock_.after(dwell, this, [this, clipID] {
        if (liveID.get() != clipID) return;
        if (albumRunning)
            stepAlbum(1);
        else
            finish();
    });
}

void Desk::toggle() {
    if (timedImage()) {
        if (paused) {
            paused = false;
            scheduleImage(remainingImageTime);
        } else {
            remainingImageTime = remainingDwell(imageDeadline, clock_.now());
            imageTimer.cancel();
            imageDeadline = std::nullopt;
            paused = true;
        }
        return;
    }
    if (movie) followAudioOutput();
    if (soundHold.get() || checkingSound) return;
    // EndMode::hold leaves both `ended` and `paused` set, so a plain resume would continue from
    // the end.
    if (ended) {
        restart();
        return;
    }
    paused = !paused;
    if (paused) {
        cancelPlaybackCheck();
        player.pause();
    } else {
        resumeVideo();
    }
}

double Desk::cuePoint() const {
    const std::optional<Clip> clip = live();
    // The leading `::` is needed: the member's name hides the free function.
    return ::cuePoint(duration, clip ? clip->start : 0.0);
}

void Desk::restart() {
    if (timedImage()) {
        paused = false;
        scheduleImage();
        return;
    }
    if (!movie) return;
    followAudioOutput();
    if (soundHold.get() || checkingSound) return;
    const std::optional<Clip> clip = live();
    if (needsSoundConfirmation && movie->hasAudio && !(clip && clip->muted.value_or(false)) && !pictureOnly) {
        holdMovie(SoundText::unconfirmed);
        return;
    }
    setPending(std::nullopt);
    pendingClip = std::nullopt;
    paused = false;
    seek(cuePoint());
}

void Desk::stopVideo() {
    if (!movie || checkingSound || soundHold.get()) return;
    setPending(std::nullopt);
    pendingClip = std::nullopt;
    paused = true;
    seek(cuePoint());
}

void Desk::seek(double seconds) {
    const std::optional<double> target = seekTarget(seconds, duration);
    if (!target) return;
    ended = false;
    savedPosition = *target;
    // While held or probing, the request is just stored; the next install() starts from it.
    if (soundHold.get() || checkingSound) {
        readingPosition = false;
        return;
    }
    const MediaPlayer::Item item = player.currentItem();
    if (!item) return;
    // When seeks follow each other quickly, the callbacks of earlier ones find an old token, so
    // the last one alone resumes playback. This also cancels the progress watch, so
    // watchProgress() has to come after.
    invalidateOperation();
    const QUuid token = operation;
    readingPosition = false;
    player.pause();
    if (!paused) watchProgress(item);
    player.seek(savedPosition, [this, token, item](bool finished) {
        if (!finished || operation != token || player.currentItem() != item) return;
        readingPosition = true;
        if (!paused) resumeVideo();
    });
}

std::optional<Clip> Desk::neighbor(int offset) const {
    const std::optional<Target> next = nextTarget(offset);
    return next ? std::optional(next->clip) : std::nullopt;
}

void Desk::stepMaterial(int offset) {
    advance(offset, false);
}

void Desk::itemEnded(MediaPlayer::Item item) {
    // During a take, `pending()` keeps the old item's end from starting another advance.
    if (item != player.currentItem() || pending() || soundHold.get() || paused || checkingSound) return;
    finish();
}

void Desk::finish() {
    const std::optional<Clip> clip = live();
    const std::optional<Project> owner = liveProject();
    if (!clip || !owner) return;
    switch (clip->end) {
        case EndMode::hold:
            ended = true;
            paused = true;
            break;
        case EndMode::repeatOne:
            restart();
            break;
        case EndMode::black:
            clearPlayback();
            // clearPlayback() resets `finishedCue` and the live clip, so the ID is written
            // afterwards, from the local copy.
            finishedCue = clip->id;
            break;
        case EndMode::advance:
            advance(1, true);
            break;
        case EndMode::home:
            goHome(*owner);
            break;
    }
}
