#pragma once

#include "library/Clip.h"

#include <QFuture>
#include <QImage>
#include <QUrl>

#include <functional>
#include <optional>

// Where a deck's converted PDF lives in the slide cache (the file need not
// exist yet); none when the deck's file cannot be read. Filled by the slide
// decks, which own that cache.
using SlideCacheLookup = std::function<std::optional<QUrl>(const QUrl& deck)>;

// The picture that stands for a clip: its stored cover (even when that is no
// image: then none), nothing for placeholders and web pages, the first page
// of a slide deck (the deck itself when it is a PDF, else its interactive art
// or its converted PDF) within 480 by 300 on white, else the file's
// thumbnail. Never cached; none on any failure.
QFuture<std::optional<QImage>> coverImage(const Clip& clip, const SlideCacheLookup& slideCache);

// Page 0 of a PDF fitted within `bounds`, painted onto white (pages without a
// background come out transparent otherwise).
std::optional<QImage> firstPdfPage(const QString& path, QSize bounds);
