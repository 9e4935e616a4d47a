#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class QMimeType;

// The media kind of a file, judged from its name. Never stored.
enum class Kind { image, video };

QString rawValue(Kind kind);

// Image or video by the lower-cased extension, then by the MIME type that the
// file name suggests; nothing for any other file. Web URLs are judged alike.
std::optional<Kind> kind(const QUrl& url);

// Whether a MIME type is an image or a video type (itself or by inheritance).
bool isImageType(const QMimeType& type);
bool isMovieType(const QMimeType& type);
