// The sound-output machinery as far as a take needs it: holding a video,
// installing the live movie into the player and beginning its playback.
#include "controller/Desk.h"

#include "controller/SoundRules.h"

#include <algorithm>
#include <cmath>

void Desk::invalidateOperation() {
    operation = QUuid::createUuid();
    playbackCheck.cancel();
    checkingSound = false;
}

void Desk::retainPosition() {
    const double time = player.position();
    const double at = readingPosition && std::isfinite(time) ? time : savedPosition;
    savedPosition = std::clamp(at, 0.0, std::max(duration.get(), 0.0));
    readingPosition = false;
}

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
    if (!player.currentItem()) install(movie->picture, false, true);
}

void Desk::install(const QUrl& asset, bool play, bool silent) {
    const QUuid token = operation;
    player.setMuted(true);
    player.pause();
    disconnect(status);
    const MediaPlayer::Item item = player.install(MediaSource{asset, !silent});
    monitorItem = item;
    paused = !play;
    readingPosition = false;
    status = connect(&player, &MediaPlayer::itemFailed, this, [this, item](MediaPlayer::Item failed, const QString& reason) {
        if (failed != item || player.currentItem() != item || soundHold.get() || checkingSound) return;
        holdMovie(playbackFailure(reason));
    });
    if (savedPosition > 0) {
        player.seek(savedPosition, [this, token, item, silent](bool finished) {
            if (finished) begin(token, item, silent);
        });
    } else {
        begin(token, item, silent);
    }
}

void Desk::begin(const QUuid& token, MediaPlayer::Item item, bool silent) {
    if (operation != token || player.currentItem() != item) return;
    if (!silent) {
        followAudioOutput();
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
}

void Desk::followAudioOutput() {}

void Desk::prepareSound() {
    if (!movie) return;
    invalidateOperation();
    holdMovie(SoundText::noOutput);
}
