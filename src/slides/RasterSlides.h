#pragma once

#include "slides/SlideTools.h"

#include <pugixml.hpp>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <string_view>

// Reading a PPTX package one member at a time, without unpacking it, and the
// fast path for decks made only of full-slide pictures.
namespace RasterSlides {

constexpr qint64 xmlLimit = 4194304;        // every XML part
constexpr qint64 pictureLimit = 104857600;  // a picture of the fast path

// Whether a member name may be handed to unzip, which reads it as a pattern:
// no leading "/", no "..", "*" or "?", and "[" only in the escaped name of
// the content-types part.
bool acceptsMember(const QString& name);

// A member's bytes. Throws ShowError "无效的幻灯片资源" for a refused name
// (no process starts), "资源过大" past `limit` (unzip stopped at once),
// "缺少幻灯片资源" for a missing or empty member or a failed unzip.
QByteArray entry(const QUrl& package, const QString& member, qint64 limit, const SlideTools& tools = {});

// A member parsed as XML within the XML limit; a malformed part throws
// "无效的幻灯片资源". DTD entities are never expanded.
pugi::xml_document xml(const QUrl& package, const QString& member, const SlideTools& tools = {});

// Every element below `node` with this local name, in document order; below
// a document the root element counts.
QList<pugi::xml_node> elements(pugi::xml_node node, std::string_view name);
// The first attribute, in attribute order, whose local name matches ("id"
// also finds "r:id"); none for a null element or no such attribute.
std::optional<QString> attr(pugi::xml_node element, std::string_view name);
// The member a relationship points to, relative to the package root and
// inside "ppt/"; none for an external, URL or outside target.
std::optional<QString> related(pugi::xml_node relationships, const std::optional<QString>& id, const QString& base);

// The number of slides in the presentation's slide list; none when the deck
// is no readable PPTX.
std::optional<int> slideCount(const QUrl& deck, const SlideTools& tools = {});

// Writes the PDF of a picture-only deck, one 960-point-wide page per slide,
// and answers true; false for any other deck or on any failure, which may
// leave a partial PDF for the caller to remove.
bool render(const QUrl& deck, const QUrl& output, const SlideTools& tools = {});

}  // namespace RasterSlides
