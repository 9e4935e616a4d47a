// Editing the library in place: the selected project, names, clips, end
// modes, wrapping and the order on a shelf. Each operation changes a copy of
// the library, publishes it and stores it once at its end.
#include "controller/Desk.h"

#include "controller/EditRules.h"
#include "controller/SoundRules.h"

namespace {

const QString onAirFile = QStringLiteral("在播或加载中的素材不能替换。");
const QString revealRoundFirst = QStringLiteral("请先停止并揭晓本轮抽奖。");

}  // namespace

bool Desk::store() {
    const std::optional<QString> failure = libraryStore_.save(library.get());
    if (failure) message = *failure;
    return !failure;
}

bool Desk::store(const QByteArray& bytes) {
    const std::optional<QString> failure = libraryStore_.save(bytes);
    if (failure) message = *failure;
    return !failure;
}

std::optional<QList<QUrl>> Desk::openPanel(const OpenPanel& panel) {
    if (!dialogs_) return std::nullopt;
    return dialogs_->open(panel);
}

bool Desk::mutateProject(const std::function<void(Project&)>& change) {
    LibraryState copy = library;
    Project* selected = findProject(copy.projects, copy.selected);
    if (!selected) return false;
    change(*selected);
    // Encoded once: a number that cannot be stored refuses the edit, and the
    // same bytes are stored. The library's observer leaves the library alone.
    const std::optional<QByteArray> bytes = LibraryStore::encoded(copy);
    if (!bytes) {
        message = notFiniteSentence;
        return false;
    }
    library = std::move(copy);
    return store(*bytes);
}

void Desk::select(const QUuid& id) {
    if (!findProject(library->projects, id)) return;
    if (isDrawing() && liveProjectID != id) {
        message = revealRoundFirst;
        return;
    }
    staged = std::nullopt;
    authorizedProject.reset();
    warmTask.cancel();
    library.modify([&](LibraryState& state) { state.selected = id; });
    // Cleared before the store, so a failed store stays in view.
    message = std::nullopt;
    store();
}

void Desk::nameProject(const QString& name, bool create) {
    if (!create) {
        const QString trimmed = name.trimmed();
        if (trimmed.isEmpty()) return;
        mutateProject([&](Project& project) { project.name = trimmed; });
        return;
    }
    const std::optional<Project> made = newProject(name);
    if (!made) return;
    library.modify([&](LibraryState& state) { state.projects.append(*made); });
    select(made->id);
    // Refused while another project draws: the new project is stored all the same.
    if (library->selected != made->id) store();
}

bool Desk::update(const Clip& clip, const QUuid& projectID) {
    const Project* owner = findProject(library->projects, projectID);
    if (!owner) return false;
    const auto found = std::find_if(owner->clips.begin(), owner->clips.end(),
                                    [&](const Clip& stored) { return stored.id == clip.id; });
    if (found == owner->clips.end()) return false;
    const Clip old = *found;
    if (clip.url != old.url && (liveID.get() == clip.id || pendingClip == clip.id)) {
        message = onAirFile;
        return false;
    }
    if (!hasFiniteNumbers(clip)) {
        message = notFiniteSentence;
        return false;
    }
    library.modify(
        [&](LibraryState& state) { *findClip(findProject(state.projects, projectID)->clips, clip.id) = clip; });
    const bool stored = store();

    if (liveID.get() != clip.id || liveProjectID != projectID) return stored;
    player.setVolume(float(clip.volume.value_or(1.0)));
    // Absent, false and true are three values: absent to false asks for the sound too.
    if (movie && clip.muted != old.muted) {
        const bool wasPaused = paused;
        retainPosition();
        if (clip.muted == true) {
            invalidateOperation();
            soundHold = std::nullopt;
            pictureOnly = false;
            install(movie->picture, !wasPaused, true);
        } else {
            holdMovie(SoundText::unmuted);
        }
    }
    if (!still->isNull() && (!(clip.seconds == old.seconds) || clip.end != old.end)) scheduleImage(std::nullopt);
    return stored;
}

void Desk::setEndMode(EndMode mode, const QUuid& clipID, const QUuid& projectID) {
    const Project* owner = findProject(library->projects, projectID);
    if (!owner) return;
    const auto found =
        std::find_if(owner->clips.begin(), owner->clips.end(), [&](const Clip& clip) { return clip.id == clipID; });
    if (found == owner->clips.end() || !hasEndMode(*found) || found->end == mode) return;
    Clip changed = *found;
    changed.end = mode;
    update(changed, projectID);
}

void Desk::setWrap(bool wraps) {
    mutateProject([wraps](Project& project) { project.wraps = wraps; });
}

void Desk::move(const Clip& clip, int offset) {
    const QList<Clip> shelf = project().items(clip.shelf());
    LibraryState copy = library;
    Project* selected = findProject(copy.projects, copy.selected);
    if (!selected || !exchangeOnShelf(selected->clips, shelf, clip.id, offset)) return;
    library = std::move(copy);
    store();
}
