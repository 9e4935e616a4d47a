#pragma once

#include "media/MediaFiles.h"

#include <QString>
#include <QStringList>

// Writes a test movie with ffmpeg: one solid colour (or, for "testsrc2", a
// moving test pattern), h264 in mp4, with a sine tone when `sound` is set.
// Returns false when ffmpeg fails.
inline bool makeMovie(const QString& path, const QString& colour, double seconds, bool sound,
                      const QString& size = QStringLiteral("320x180"), int rate = 30) {
    const QString video = colour == QLatin1String("testsrc2")
                              ? QStringLiteral("testsrc2=s=%1:r=%2:d=%3").arg(size).arg(rate).arg(seconds)
                              : QStringLiteral("color=c=%1:s=%2:r=%3:d=%4").arg(colour, size).arg(rate).arg(seconds);
    QStringList args{"-f", "lavfi", "-i", video};
    if (sound)
        args << "-f"
             << "lavfi"
             << "-i" << QStringLiteral("sine=frequency=440:duration=%1").arg(seconds);
    // An HD picture is converted and tagged as BT.709, as a camera's would be;
    // untagged, ffmpeg would convert it with BT.601 and a player read it as BT.709.
    if (size.section('x', 1).toInt() > 576) args << media_files::bt709();
    args << "-c:v"
         << "libx264"
         << "-pix_fmt"
         << "yuv420p"
         << "-preset"
         << "ultrafast";
    if (sound)
        args << "-c:a"
             << "aac"
             << "-shortest";
    return media_files::ffmpeg(args << path);
}
