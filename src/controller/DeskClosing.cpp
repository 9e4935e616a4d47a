// Closing the console ends the show: what must be asked first, and the
// orderly end of everything the show started.
#include "controller/Desk.h"

#include "controller/DeskRemote.h"
#include "platform/Preferences.h"

std::optional<QString> Desk::closingConcern() const {
    if (isDrawing()) return QStringLiteral("抽奖正在进行，关闭将中止本轮（不会开出中奖号码）。");
    if (writingPackage()) return QStringLiteral("项目包正在写入，写完后才能关闭。");
    return std::nullopt;
}

bool Desk::writingPackage() const {
    // A future never started counts as finished.
    return !packageExport_.isFinished();
}

void Desk::endShow() {
    // The live position first: clearing the playback forgets it.
    remember();
    store();
    phoneRemote().stop(QStringLiteral("未开启"));
    clearPlayback();
    for (const Project& project : library->projects)
        for (const Clip& clip : project.clips)
            if (clip.shelf() == Shelf::web) webPages.drop(clip.id);
    closeOutput();
    defaults.sync();
}
