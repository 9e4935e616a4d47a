// Project operations the end of an item relies on: the home clip and the
// album steps.
#include "controller/Desk.h"

void Desk::goHome(const Project& owner) {
    const std::optional<Clip> home = owner.home();
    if (!home) {
        message = QStringLiteral("先在图片卡片上右键选择「设为项目主画面」，或添加新人 Logo。");
        return;
    }
    play(*home, owner.id, PlayOptions{.home = true});
}

void Desk::stepAlbum(int offset) {
    const std::optional<Project> owner = liveProject();
    if (!owner) return;
    const QList<Clip> album = owner->items(Shelf::album);
    const auto at = std::find_if(album.begin(), album.end(), [this](const Clip& c) { return c.id == liveID.get(); });
    if (at == album.end()) return;
    const qsizetype count = album.size();
    const qsizetype index = ((at - album.begin()) + offset % count + count) % count;
    play(album[index], owner->id, PlayOptions{.album = true, .cue = activeCue});
}
