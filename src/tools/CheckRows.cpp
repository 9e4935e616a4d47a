/*
 * Builds check rows from the project and from state handed in by the caller. Only the background
 * row touches the disk; the others read values in memory.
 */
#include "tools/CheckRows.h"

#include "controller/SoundRules.h"

#include <QFileInfo>

QList<CheckLine> openingRows(const std::optional<GuestScreen>& screen, const QString& outputName, bool soundHold,
                             const Project& project) {
    const std::optional<Clip> home = project.home();
    // The rows come in a fixed order. Sound is a fault when it is on hold or the name equals the
    // no-device text, and otherwise still asks for confirmation.
    return {
        CheckLine{.title = QStringLiteral("宾客大屏"),
                  .detail = screen ? screen->name : QStringLiteral("尚未投屏，请确认扩展屏和画幅"),
                  .level = screen ? 0 : 1},
        // Never fine: the sound is always left for the operator to hear at the mixing desk.
        CheckLine{.title = QStringLiteral("音频输出"),
                  .detail = outputName + QStringLiteral(" · 请在调音台试听"),
                  .level = soundHold || outputName == SoundText::noDevice ? 2 : 1},
        CheckLine{.title = QStringLiteral("备用主画面"),
                  .detail = home ? home->title() : QStringLiteral("请在图片上右键指定主画面"),
                  .level = home ? 0 : 1},
    };
}

// Cues whose target resolves give no row, so an empty list means that no cue lacks its material.
QList<CheckLine> cueRows(const Project& project) {
    QList<CheckLine> rows;
    for (const Cue& cue : project.sequence())
        if (!project.target(cue))
            rows.append(CheckLine{.title = cue.name, .detail = QStringLiteral("流程缺少关联素材"), .level = 2});
    return rows;
}

// None covers three cases: no raffle, no background chosen, or a background that can be read.
std::optional<CheckLine> backgroundRow(const Project& project) {
    if (!project.raffle || !project.raffle->background) return std::nullopt;
    if (QFileInfo(project.raffle->background->toLocalFile()).isReadable()) return std::nullopt;
    return CheckLine{
        .title = QStringLiteral("抽奖背景"), .detail = QStringLiteral("图片已移动，请重新指定"), .level = 2};
}
