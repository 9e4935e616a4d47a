/*
 * Works out which displays can carry the guest window and how to free one from mirroring. The
 * extend path takes a new reading, finds the operator's choice again among its targets, asks
 * memberToDetach which display has to leave the mirror set, and has the system detach that one.
 * Working from a new reading matters because displays may have changed since the choice was made.
 */
#include "platform/DisplayLayout.h"

#include "base/ShowError.h"
#include "platform/Displays.h"

#include <algorithm>

DisplayLayout DisplayLayout::read(Displays& system, const QHash<quint32, QString>& names) {
    return system.read(names);
}

QList<ProjectorDisplay> DisplayLayout::targets() const {
    // With a built-in panel, an external display is offered even when it is the main one. Without
    // it, externals 1 (main) and 2 give only 2.
    const bool withPanel =
        std::any_of(displays.begin(), displays.end(), [](const ProjectorDisplay& display) { return display.builtIn; });
    QList<ProjectorDisplay> result;
    for (const ProjectorDisplay& display : displays)
        if (!display.builtIn && (withPanel || display.id != main)) result << display;
    return result;
}

std::optional<quint32> DisplayLayout::memberToDetach(const ProjectorDisplay& chosen) const {
    const QList<ProjectorDisplay> offered = targets();
    const bool present = std::any_of(offered.begin(), offered.end(), [&](const ProjectorDisplay& display) {
        // Both have to match, so an id that now belongs to a different display is not accepted.
        return display.id == chosen.id && display.identity == chosen.identity;
    });
    if (!present) throw ShowError(QStringLiteral("这块大屏已断开，请重新选择。"));
    if (!chosen.mirrored) return std::nullopt;
    // A display that follows another leader can leave by itself. Otherwise others follow it, and
    // the follower has to go instead: if only display 2 follows chosen display 1, the answer is 2;
    // if 3 follows as well, detaching one would not free it, so this throws.
    if (chosen.leader != 0 && chosen.leader != chosen.id) return chosen.id;
    QList<quint32> members;
    for (const ProjectorDisplay& display : displays)
        if (display.mirrored && display.leader == chosen.id) members << display.id;
    if (members.size() == 1) return members.first();
    throw ShowError(QStringLiteral("当前镜像组合无法单独切换这块大屏，请在系统「显示器」中将它设为扩展显示器。"));
}

void DisplayLayout::extend(Displays& system, const ProjectorDisplay& chosen) {
    const DisplayLayout fresh = system.read({});
    const std::optional<ProjectorDisplay> resolved = chosen.resolve(fresh.targets());
    if (!resolved) throw ShowError(QStringLiteral("找不到刚才选择的大屏，请检查连接。"));
    const std::optional<quint32> member = fresh.memberToDetach(*resolved);
    // Already standing alone, so the system is not asked to reconfigure.
    if (!member) return;
    const DetachResult result = system.detach(*member);
    switch (result.stage) {
        case DetachResult::Stage::done:
            return;
        case DetachResult::Stage::notBegun:
            throw ShowError(QStringLiteral("系统未能开始切换显示模式，请稍后重试。"));
        case DetachResult::Stage::notUnmirrored:
            throw ShowError(
                QStringLiteral("系统无法解除这块大屏的镜像（%1），可在系统「显示器」中手动设置。").arg(result.code));
        case DetachResult::Stage::notCompleted:
            throw ShowError(
                QStringLiteral("系统未能切换为扩展显示（%1），请检查系统「显示器」设置。").arg(result.code));
    }
}
