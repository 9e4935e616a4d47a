#pragma once

#include <QString>
#include <QUrl>
#include <QVideoFrame>

struct _GstSample;
using GstSample = _GstSample;
struct _GError;
using GError = _GError;

// A decoded I420 picture copied into a QVideoFrame of its own, tagged with
// its colour matrix and range and stamped with its stream time; an invalid
// frame for anything else. Qt 6.4 has no public custom buffer, so the planes
// are copied (about a millisecond for 1080p).
QVideoFrame videoFrameFrom(GstSample* sample);

// The operator's sentence for a pipeline error on `file`, naming the file.
QString playbackErrorText(const GError* error, const QUrl& file);
