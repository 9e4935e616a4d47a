// Bringing files and web addresses onto a project's shelves and taking clips
// out again, with one step of undo. What is on air is never removed.
#include "controller/Desk.h"

#include "controller/Await.h"
#include "controller/EditRules.h"
#include "controller/MaterialAddition.h"
#include "library/FolderAssets.h"

#include <QtConcurrent>

namespace {

const QString onAirProtected = QStringLiteral("已保护在播或加载中的素材，本次未移除。请先切换画面。");

QString nothingFound(Shelf shelf) {
    return QStringLiteral("文件夹内没有适用于「") + title(shelf) + QStringLiteral("」的素材。");
}

}  // namespace

void Desk::add(const QList<QUrl>& urls, const QUuid& projectID, std::optional<Shelf> shelf) {
    const Project* owner = findProject(library->projects, projectID);
    if (!owner) return;
    // Sorts the URLs once for the whole batch: clips to append now, decks to convert, and whether
    // every URL was accepted.
    const MaterialAddition addition = ::addition(*owner, urls, shelf);
    for (const Clip& clip : addition.clips) {
        // The project is looked up again in the state being modified, because owner only gives
        // read access to the published library.
        library.modify([&](LibraryState& state) {
            Project* project = findProject(state.projects, projectID);
            project->clips.append(clip);
            if (addition.home == clip.id) project->homeID = clip.id;
        });
    }
    for (const QUrl& deck : addition.conversions) {
        // The converted deck itself is dropped here; only an error is reported, and only while
        // this project is still selected. A take of the same deck during the conversion joins it
        // through slideLoads.
        await<PreparedSlides>(converted(deck), this, [this, projectID](Outcome<PreparedSlides> outcome) {
            if (outcome.error && library->selected == projectID) message = *outcome.error;
        });
    }
    // Set before store(), so a failed save replaces this sentence instead of being hidden by it.
    message = addition.allAccepted ? std::nullopt : std::optional(unsuitableFilesSentence);
    store();
}

void Desk::importAssets(const QList<QUrl>& urls, const QUuid& projectID, Shelf shelf) {
    // Finished scans are pruned on the next import, which keeps the list from growing with each
    // one.
    imports_.removeIf([](const QFuture<void>& running) { return running.isFinished(); });
    QFuture<QList<QUrl>> scan = QtConcurrent::run([urls, shelf] { return FolderAssets::files(urls, shelf); });
    // Every scan is held until it lands; the continuation is dropped when the
    // controller is gone first.
    imports_.append(scan.then(this, [this, projectID, shelf](const QList<QUrl>& files) {
        // Files go to the project the import began with, even if another has been selected since.
        // The empty result is mentioned only if that project is still in view.
        if (!files.isEmpty())
            add(files, projectID, shelf);
        else if (library->selected == projectID)
            message = nothingFound(shelf);
    }));
}

void Desk::choose(Shelf shelf) {
    const std::optional<QList<QUrl>> chosen = openPanel(OpenPanel{
        .title = QStringLiteral("添加") + title(shelf),
        .types = types(shelf),
        .typeName = typeName(shelf),
        .files = true,
        .folders = shelf != Shelf::web,
        .multiple = true,
    });
    if (!chosen) return;
    importAssets(*chosen, library->selected, shelf);
}

void Desk::remove(const QSet<QUuid>& ids) {
    const Project* selected = findProject(library->projects, library->selected);
    if (!selected) return;
    // Taken while the clips are still in place, since the entries carry the indexes that undo
    // needs.
    const std::optional<Removal> removal = Removal::of(*selected, ids);
    if (!removal) return;
    // One protected clip refuses the whole request: removing A and B while B is on air leaves
    // both.
    const bool liveAmong = liveProjectID == selected->id && liveID.get() && ids.contains(*liveID.get());
    if (liveAmong || (pendingClip && ids.contains(*pendingClip))) {
        message = onAirProtected;
        return;
    }
    // A staged clip that is being removed must not stay ready to take.
    if (staged.get() && ids.contains(staged->value().clip.id)) staged = std::nullopt;
    for (const auto& [index, clip] : removal->entries)
        if (clip.shelf() == Shelf::web) webPages.drop(clip.id);
    library.modify([&](LibraryState& state) { removeClips(*findProject(state.projects, removal->project), ids); });
    // There is a single slot, so a second removal makes the first one permanent.
    lastRemoval = removal;
    store();
}

void Desk::remove(const Clip& clip) {
    remove(QSet<QUuid>{clip.id});
}

void Desk::undoRemoval() {
    // Selecting another project only blocks the undo; it works again once the removal's own
    // project is selected.
    if (!lastRemoval.get() || lastRemoval->value().project != library->selected) return;
    if (!findProject(library->projects, lastRemoval->value().project)) return;
    const Removal removal = *lastRemoval.get();
    library.modify([&](LibraryState& state) { restore(*findProject(state.projects, removal.project), removal); });
    // Emptied so that a second undo cannot insert the same clips twice.
    lastRemoval = std::nullopt;
    store();
}
