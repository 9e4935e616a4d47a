#pragma once

#include <QString>

#include <optional>

// The rules of the sound-output confirmation that need no whole controller.
// A video's sound plays only through an output that passed the device check
// since the output last changed; every doubt holds the video.

namespace SoundText {
inline const QString unconfirmed = QStringLiteral("声音输出待确认，播放位置已保留。");
inline const QString changed = QStringLiteral("声音输出已更改，视频已暂停。");
inline const QString noOutput = QStringLiteral("没有可用的声音输出。");
inline const QString timedOut = QStringLiteral("声音设备未在时限内就绪，播放位置已保留。");
inline const QString wontStart = QStringLiteral("声音设备无法启动，播放位置已保留。");
inline const QString stalled = QStringLiteral("视频进度已停住，请检查声音输出或选择仅播画面。");
inline const QString failedPrefix = QStringLiteral("视频播放失败：");
inline const QString failedUnknown = QStringLiteral("请检查素材或输出设备。");
inline const QString unmuted = QStringLiteral("素材已开启原声，请确认输出后继续。");
inline const QString webPaused = QStringLiteral("输出设备变化，网页声音已暂停。");
inline const QString noDevice = QStringLiteral("未连接");
}  // namespace SoundText

// The hold sentence for a failed player item.
QString playbackFailure(const std::optional<QString>& reason);

// How a freshly cut video starts.
enum class SoundStart {
    silent,   // no audio track or a muted clip: the picture plays at once
    hold,     // the output changed or a video was held since the last check
    prepare,  // check the output when needed, then play with sound
};
SoundStart soundStart(bool hasAudio, bool muted, bool needsConfirmation);

// What starting with sound does.
enum class SoundCheck {
    noOutput,  // hold: nothing to play through
    playNow,   // the output passed the check and nothing changed since
    probe,     // prove the output first
};
SoundCheck soundCheck(bool hasRoute, bool routeTested, bool needsConfirmation);

// The published sound state of a live video, as the console shows it.
enum class SoundState { none, checking, held, sounding, silent, pictureOnly };
SoundState soundState(bool hasMovie, bool audible, bool held, bool checking, bool pictureOnly);

// The stall watchdog's memory: a video counts as moving when its time changes
// by more than 0.08 s; it is stalled after 3 s without such a move.
class ProgressWatch {
  public:
    static constexpr double interval = 0.4;
    static constexpr double step = 0.08;
    static constexpr double limit = 3.0;

    ProgressWatch(double time, double now) : last_(time), since_(now) {}
    // One poll; true when the video has stalled.
    bool stalled(double time, double now);

  private:
    double last_;
    double since_;
};
