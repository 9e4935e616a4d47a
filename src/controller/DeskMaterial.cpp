// The material steps of a take, one per kind: each waits for its material,
// checks after every wait that the take is still the current one, and then
// commits the clip with its own state or fails the take. A stale step writes
// nothing.
#include "controller/Desk.h"

#include "slides/SlideCacheRoom.h"

#include "controller/Await.h"
#include "controller/DeskRules.h"
#include "controller/SoundRules.h"
#include "media/PictureGeometry.h"

#include <QPointer>

#include <algorithm>

namespace {

// What a step reports when its material came back with neither a result nor an error.
const QString abandoned = QStringLiteral("准备素材时被中断，请重试。");

}  // namespace

void Desk::webReady(const Take& take, bool approved, const std::optional<QString>& failure) {
    if (!isCurrent(take)) return;
    if (failure) {
        fail(*failure);
        return;
    }
    commit(take);
    webAllowed = approved;
    guestPage = WebView(webPages.guest(take.clip.id));
    operatingGuest = !guestPage->isNull();
    webPages.resume(take.clip.id, false);
    startMonitor();
}

void Desk::prepareSlides(const Take& take, std::optional<int> resumePage) {
    await<PreparedSlides>(converted(take.clip.url), this, [this, take, resumePage](Outcome<PreparedSlides> deck) {
        if (!deck.value) {
            if (isCurrent(take)) fail(deck.error.value_or(abandoned));
            return;
        }
        if (!isCurrent(take)) return;
        using Playback = std::shared_ptr<SlidePlayback>;
        // The guest picture fills the guest screen: page 0 comes ready for it.
        QList<SlideViewport> guest;
        if (const std::optional<GuestScreen>& screen = activeScreen.get())
            guest << SlideViewport{screen->frame.size(), take.clip.layout};
        await<Playback>(slides_->open(*deck.value, guest), this, [this, take, resumePage](Outcome<Playback> opened) {
            if (!opened.value || !*opened.value) {
                if (isCurrent(take)) fail(opened.error.value_or(abandoned));
                return;
            }
            const Playback playback = *opened.value;
            if (!isCurrent(take)) {
                playback->cancel();
                return;
            }
            commit(take);
            still = playback->frame().base;
            interaction = playback;
            QPointer<Desk> self(this);
            playback->onPage = [self] {
                if (self) self->remember();
            };
            if (resumePage) playback->go(*resumePage);
        });
    });
}

void Desk::preparePhoto(const Take& take, bool album, bool pauseAlbum) {
    const bool albumShelf = take.clip.shelf() == Shelf::album;
    await<PhotoPtr>(photos.image(take.clip.url, albumShelf, shownPhoto(take.clip, take.project)), this, [=, this](Outcome<PhotoPtr> decoded) {
        if (!isCurrent(take)) return;
        const PhotoPtr photo = decoded.value ? *decoded.value : nullptr;
        const std::optional<QImage> picture = photo ? photo->display() : std::nullopt;
        if (!picture || picture->isNull()) {
            fail(QStringLiteral("这张图片无法读取。"));
            return;
        }
        commit(take);
        still = *picture;
        if (photo->original) stillFrames = *photo->original;
        albumRunning = album && albumShelf;
        paused = pauseAlbum && albumRunning;
        scheduleImage();
        if (albumRunning) prefetchNextAlbumPhoto(take.clip);
    });
}

void Desk::prefetchNextAlbumPhoto(const Clip& committed) {
    const std::optional<Project> owner = liveProject();
    if (!owner) return;
    const QList<Clip> album = owner->items(Shelf::album);
    const std::optional<qsizetype> next = nextAlbumIndex(album, committed.id);
    if (!next) return;
    // Only the cache is filled; the result is dropped.
    prefetch = TaskHandle::start();
    photos.image(album[*next].url, true, shownPhoto(album[*next], owner->id));
}

void Desk::prepareVideo(const Take& take) {
    await<MoviePtr>(movieStore.prepare(take.clip.url), this, [this, take](Outcome<MoviePtr> loaded) {
        if (!loaded.value || !*loaded.value) {
            if (isCurrent(take)) fail(loaded.error.value_or(abandoned));
            return;
        }
        if (!isCurrent(take)) return;
        const MoviePtr prepared = *loaded.value;
        const double start = ::cuePoint(prepared->length, take.clip.start);
        // The standby grabbed this very picture already: the cut shows it at once.
        if (standbyPoster_ && standbyPoster_->file == take.clip.url && standbyPoster_->at == start) {
            showVideo(take, prepared, standbyPoster_->picture);
            return;
        }
        using Frame = std::optional<QImage>;
        await<Frame>(prepared->frame(start), this, [=, this](Outcome<Frame> frame) {
            if (!frame.value || !*frame.value || (*frame.value)->isNull()) {
                if (isCurrent(take)) fail(QStringLiteral("读取视频起始画面失败，已保留原画面。"));
                return;
            }
            if (!isCurrent(take)) return;
            showVideo(take, prepared, **frame.value);
        });
    });
}

void Desk::showVideo(const Take& take, const MoviePtr& prepared, const QImage& first) {
    followAudioOutput();
    commit(take);
    poster = first;
    movie = prepared;
    videoTransform = prepared->transform;
    duration = prepared->length;
    savedPosition = ::cuePoint(prepared->length, take.clip.start);
    player.setVolume(float(take.clip.volume.value_or(1.0)));
    startMonitor();
    // The guests see the poster before the player is asked for anything: loading
    // a pipeline can hold this thread (the process's first one with sound, a second).
    const QUuid epoch = outputEpoch;
    QMetaObject::invokeMethod(
        this,
        [this, take, prepared, epoch] {
            if (outputEpoch != epoch || movie != prepared) return;
            // Decided now: following the output may have changed what the sound needs.
            switch (soundStart(prepared->hasAudio, take.clip.muted.value_or(false), needsSoundConfirmation)) {
                case SoundStart::silent:
                    invalidateOperation();
                    soundHold = std::nullopt;
                    pictureOnly = false;
                    install(prepared->picture, true, true);
                    break;
                case SoundStart::hold:
                    holdMovie(SoundText::unconfirmed);
                    break;
                case SoundStart::prepare:
                    prepareSound();
                    break;
            }
        },
        Qt::QueuedConnection);
}

QFuture<MoviePtr> Desk::warmMovie(const QUrl& file) {
    return movieStore.prepare(file);
}

void Desk::warmPoster(const Clip& clip) {
    await<MoviePtr>(warmMovie(clip.url), this, [this, clip](Outcome<MoviePtr> loaded) {
        if (!loaded.value || !*loaded.value) return;
        const MoviePtr prepared = *loaded.value;
        const double at = ::cuePoint(prepared->length, clip.start);
        if (standbyPoster_ && standbyPoster_->file == clip.url && standbyPoster_->at == at) return;
        using Frame = std::optional<QImage>;
        await<Frame>(prepared->frame(at), this, [this, file = clip.url, at](Outcome<Frame> frame) {
            if (frame.value && *frame.value && !(*frame.value)->isNull())
                standbyPoster_ = StandbyPoster{file, at, **frame.value};
        });
    });
}

void Desk::warmPhoto(const Clip& clip) {
    photos.image(clip.url, clip.shelf() == Shelf::album, shownPhoto(clip, project().id));
}

std::optional<PhotoView> Desk::shownPhoto(const Clip& clip, const QUuid& projectID) const {
    const std::optional<GuestScreen>& screen = activeScreen.get();
    if (!screen) return std::nullopt;
    const auto owner = std::find_if(library->projects.begin(), library->projects.end(),
                                    [&](const Project& p) { return p.id == projectID; });
    if (owner == library->projects.end()) return std::nullopt;
    // The guest picture: the screen shrunk by the project's safe inset, as the guest window draws it.
    return PhotoView{screen->frame.size() * ::screenScale(owner->safeInset), owner->fit(clip), clip.layout};
}

void Desk::keepLibraryDecks() {
    if (!slideRoom_) return;
    QList<QUrl> decks;
    for (const Project& project : library->projects)
        for (const Clip& clip : project.clips)
            if (clip.shelf() == Shelf::slides) decks.append(clip.url);
    slideRoom_->keep(std::move(decks));
}

QFuture<PreparedSlides> Desk::converted(const QUrl& deck) {
    if (const auto running = slideLoads->find(deck); running != slideLoads->end()) return running.value();
    QFuture<PreparedSlides> conversion = slides_->convert(deck);
    slideLoads.modify([&](auto& loads) { loads.insert(deck, conversion); });
    // One conversion per file runs at a time, so the entry that ends is this one.
    await<PreparedSlides>(conversion, this, [this, deck](Outcome<PreparedSlides>) {
        slideLoads.modify([&](auto& loads) { loads.remove(deck); });
    });
    return conversion;
}
