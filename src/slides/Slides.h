#pragma once

#include "slides/SlideTools.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

class QPdfDocument;

// Decks become PDFs once and stay in the slide cache across runs: a folder
// of PDFs under the user's data folder, named by the SHA-256 of the source's
// path, modification time and size.
namespace Slides {

extern const QString conversionFailed;  // "幻灯片转换失败。可在 Keynote 中导出 PDF 后添加。"

// The slide cache folder; not created here.
QString cacheFolder();

// The cache file of a deck (which need not exist). Throws ShowError naming
// the file when its attributes cannot be read, or when the data folder
// cannot be made.
QUrl cache(const QUrl& deck);
// The same, none instead of an error: for covers, which simply show none.
std::optional<QUrl> cachedFile(const QUrl& deck);

// Throws ShowError with the deck kind's sentence when the deck is a FIFO, a
// device or a socket: reading one could wait for ever or never end. Runs
// before anything opens the deck.
void refuseSpecialFile(const QUrl& deck);

// The PDF of a deck, with at least one page: a PDF itself, else
// `destination` or the cache file, made by the fast path or LibreOffice
// when it does not open with pages yet (a Keynote bundle zipped first). Blocks until the conversion ends;
// throws ShowError with the sentence for the operator.
QUrl pdf(const QUrl& deck, const std::optional<QUrl>& destination = std::nullopt, const SlideTools& tools = {});

// Whether a PDF opens with at least one page.
bool opensWithPages(const QString& path);

// A page's crop box drawn onto white, scaled so that its long side is 3840
// (at most 4 times its size); none for a missing or empty page.
std::optional<QImage> page(QPdfDocument& document, int index);

}  // namespace Slides
