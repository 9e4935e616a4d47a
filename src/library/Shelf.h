#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <optional>

// The sections of a project's library. Stored by its raw value.
enum class Shelf { cut, album, agency, couple, image, video, slides, web };

inline constexpr std::array allShelves{Shelf::cut,   Shelf::album, Shelf::agency, Shelf::couple,
                                       Shelf::image, Shelf::video, Shelf::slides, Shelf::web};

QString rawValue(Shelf shelf);
QString title(Shelf shelf);
// The name of the shelf's symbol image.
QString icon(Shelf shelf);
std::optional<Shelf> shelfFromRawValue(const QString& raw);

// Whether the URL may be put on the shelf, by its text alone.
bool accepts(Shelf shelf, const QUrl& url);
// True when some shelf takes a folder of this name as one item (a deck.key,
// a site.html): such a folder counts as a package and is never expanded.
bool isPackageName(const QUrl& url);

// The MIME type names that the shelf's add-files panel offers, in a fixed order.
QStringList types(Shelf shelf);
// What those types are, as the panel's type list names them: "视频", "图片".
QString typeName(Shelf shelf);
