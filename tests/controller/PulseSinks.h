#pragma once

#include "ToolRun.h"

#include <QHash>
#include <QStringList>

// The PulseAudio server of the headless session, read through pactl.
inline QString pactl(const QStringList& args) {
    return QString::fromUtf8(runTool("pactl", args, 10000).output);
}

// The names of the sinks that hold a stream right now (playing or corked).
inline QStringList sinksInUse() {
    QHash<QString, QString> names;  // index → name
    for (const QString& line : pactl({"list", "short", "sinks"}).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1) names.insert(fields[0], fields[1]);
    }
    QStringList used;
    for (const QString& line : pactl({"list", "short", "sink-inputs"}).split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split('\t');
        if (fields.size() > 1) used << names.value(fields[1]);
    }
    return used;
}
