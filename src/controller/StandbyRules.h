#pragma once

#include "library/Clip.h"
#include "library/Cue.h"
#include "library/Project.h"
#include "library/ResumePoint.h"
#include "library/Target.h"

#include <QString>
#include <QUuid>

#include <optional>

// The rules of standby and cut that need no whole controller, each tested alone.

namespace StandbyText {
inline const QString drawing = QStringLiteral("正在开奖，请先停止并揭晓。仍可使用黑屏。");
inline const QString otherWedding = QStringLiteral("另一场婚礼仍在播，请先确认切换场次。");
inline const QString revealFirst = QStringLiteral("请先揭晓本轮。");
inline const QString staleCue = QStringLiteral("流程已修改，请重新选取。");
inline const QString staleClip = QStringLiteral("素材已变更，请重新选择。");
inline const QString backToLive = QStringLiteral("请先返回在播项目。");
inline const QString webLive = QStringLiteral("请在网页操作栏确认展示页。");
inline const QString nothingToRestore = QStringLiteral("没有可恢复的场次。");
inline const QString checkLastRound = QStringLiteral("已选中上次项目，请在中奖名单中核对最后一轮后手动上屏。");
inline const QString restored = QStringLiteral("已恢复至待播，请核对后切出。");
}  // namespace StandbyText

// Another wedding is live and the selected one was not allowed to take over.
bool isForeign(const std::optional<QUuid>& liveProject, const QUuid& selected, const std::optional<QUuid>& authorized);

// Why `project` may not go on the guest screen now; none when it may.
std::optional<QString> takeRefusal(bool drawing, const std::optional<QUuid>& liveProject, const QUuid& project,
                                   const std::optional<QUuid>& authorized);

// A plain choice goes to standby in safe mode or while another wedding is live.
bool choiceQueues(bool safeMode, bool foreign);

// What a standby loads ahead so the cut finds it in the caches.
enum class Warmup { none, slides, web, movie, photo };
Warmup warmupFor(const Target& target);

// A target checked against the current project, as the cut finds it.
struct ResolvedTarget {
    enum class Outcome { staleCue, raffle, staleClip, clip };
    Outcome outcome;
    std::optional<Cue> cue;    // the current cue, when the target has one
    std::optional<Clip> clip;  // the current clip: what plays, with its edits
};
// A cue must be unchanged in every field; a clip must still be there with the
// same file, other edits of it pass.
ResolvedTarget resolveTarget(const Project& project, const Target& target);

// The point a commit leaves behind.
ResumePoint resumePointOf(const QUuid& liveProject, const std::optional<QUuid>& liveClip,
                          const std::optional<Cue>& activeCue, std::optional<int> page, std::optional<QUuid> round);

// The standby a resume point offers in its project; none when its clip is gone.
std::optional<Target> restoredTarget(const Project& project, const ResumePoint& point);
