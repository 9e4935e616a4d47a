#pragma once

#include <QFuture>
#include <QImage>
#include <QUrl>

#include <optional>

// A small picture of a file, made on the background pool and never cached:
// an image file upright with its longest side at most 520 pixels, any other
// file the first frame of its movie within 520 by 320. None on any failure.
QFuture<std::optional<QImage>> thumbnail(const QUrl& file);
