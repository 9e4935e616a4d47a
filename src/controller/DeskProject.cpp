// Project operations offered as single commands: the home clip, the album
// loop, the quick-cut film and its delivery, and web clips.
#include "controller/Desk.h"

#include "controller/EditRules.h"
#include "controller/NewClips.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString noHome = QStringLiteral("先在图片卡片上右键选择「设为项目主画面」，或添加新人 Logo。");
const QString noAlbum = QStringLiteral("先添加婚纱照。");
const QString notAVideo = QStringLiteral("请选择可读取的视频文件。");
const QString cutIsLive = QStringLiteral("请先切到主画面再替换。");
const QString noIndexPage =
    QStringLiteral("文件夹中没有找到 index.html 或 index.htm。单页文件可通过「本地 HTML」添加。");

}  // namespace

void Desk::setHome(const Clip& clip) {
    mutateProject([&clip](Project& project) { project.homeID = clip.id; });
}

// The owner is passed in, so advance can return to the live project's home clip while another
// project is selected. Without a home clip only the message changes and the screen keeps its
// picture.
void Desk::goHome(const Project& owner) {
    const std::optional<Clip> home = owner.home();
    if (!home) {
        message = noHome;
        return;
    }
    play(*home, owner.id, PlayOptions{.home = true});
}

// An absent argument leaves that setting as stored.
void Desk::albumPrefs(std::optional<double> seconds, std::optional<bool> blur) {
    std::optional<double> interval;
    if (seconds) {
        interval = albumInterval(*seconds);
        // A refused interval ends the whole call, so a blur change given with it is not stored
        // either.
        if (!interval) {
            message = notFiniteSentence;
            return;
        }
    }
    const bool stored = mutateProject([&](Project& project) {
        if (interval) project.albumSeconds = interval;
        if (blur) project.blurFill = blur;
    });
    // Only a newly stored interval restarts the wait, and only when the running album belongs to
    // the selected project. A change of blur alone leaves the current photo's timing as it is.
    if (stored && albumRunning && interval && liveProjectID == library->selected) scheduleImage(std::nullopt);
}

void Desk::startAlbum() {
    const Project& selected = project();
    const QList<Clip> photos = selected.items(Shelf::album);
    if (photos.isEmpty()) {
        message = noAlbum;
        return;
    }
    chooseTarget(Target{.project = selected.id, .clip = photos.first(), .album = true});
}

void Desk::stepAlbum(int offset) {
    const std::optional<Project> owner = liveProject();
    if (!owner) return;
    const QList<Clip> album = owner->items(Shelf::album);
    const auto at = std::find_if(album.begin(), album.end(), [this](const Clip& c) { return c.id == liveID.get(); });
    // This return also covers an empty album, so the remainder below never divides by zero.
    if (at == album.end()) return;
    const qsizetype count = album.size();
    // The inner remainder can be negative in C++, so count is added before the last one. With 5
    // photos, offset -1 from index 0 gives -1 + 5 = 4, the last photo; offset 1 from index 4 gives
    // 5, which wraps to 0.
    const qsizetype index = ((at - album.begin()) + offset % count + count) % count;
    play(album[index], owner->id, PlayOptions{.album = true, .cue = activeCue});
}

void Desk::newCut() {
    mutateProject([](Project& project) { project.clips.append(cutPlaceholder()); });
}

// Nothing in the project changes here: a file that passes is only put up for review, and adoptCut
// makes the swap.
void Desk::replacement(const Clip& clip, const QUrl& url) {
    if (clip.shelf() != Shelf::cut || !accepts(Shelf::cut, url) || !url.isLocalFile() ||
        !QFileInfo(url.toLocalFile()).isReadable()) {
        message = notAVideo;
        return;
    }
    // adoptCut tests this again, because the clip can go live while the review is open.
    if (liveID.get() == clip.id) {
        message = cutIsLive;
        return;
    }
    // The review records the selected project, and adoptCut refuses it once another project is
    // selected. Cleaning turns a path such as /a/b/../c.mp4 into /a/c.mp4 before adoptCut compares
    // it with the clip's own.
    reviewCut = CutReview(library->selected, clip, QUrl::fromLocalFile(QDir::cleanPath(url.toLocalFile())));
}

void Desk::pickReplacement(const Clip& clip) {
    const std::optional<QList<QUrl>> chosen =
        openPanel(OpenPanel{.types = types(Shelf::cut), .typeName = typeName(Shelf::cut)});
    if (!chosen || chosen->isEmpty()) return;
    // A file from the panel passes the same checks as any other.
    replacement(clip, chosen->first());
}

void Desk::chooseSiteFolder() {
    const std::optional<QList<QUrl>> chosen = openPanel(
        OpenPanel{.title = QStringLiteral("选择含 index.html 的网页素材文件夹"), .files = false, .folders = true});
    if (!chosen || chosen->isEmpty()) return;
    const std::optional<Clip> site = siteFolderClip(chosen->first().toLocalFile());
    if (!site) {
        message = noIndexPage;
        return;
    }
    mutateProject([&site](Project& project) { project.clips.append(*site); });
}

// The result tells whether siteClip accepted the name and address, not whether the library was
// stored.
bool Desk::addSite(const QString& name, const QString& address) {
    const std::optional<Clip> site = siteClip(name, address);
    if (!site) return false;
    mutateProject([&site](Project& project) { project.clips.append(*site); });
    return true;
}
