#pragma once

#include <QByteArrayView>
#include <QString>

// Whether a photo's data runs to its end. Qt's JPEG reader decodes a cut-off
// file without an error, painting the rows it never got grey; the guests
// would see that grey block, so a photo cut short counts as unreadable.

// A JPEG stream walked marker by marker reaches its end-of-image marker.
// Segments are skipped by their length, so the end marker of an embedded
// thumbnail does not count; data after the end marker is allowed.
bool jpegComplete(QByteArrayView data);

// The file at `path` is no JPEG, or a complete one. An unreadable file
// counts as complete here: the decoder refuses it on its own.
bool photoDataComplete(const QString& path);
