#pragma once

#include <pugixml.hpp>

#include <QList>
#include <QString>

#include <optional>
#include <string_view>

// Deck parts are matched by local names (the name after any namespace
// prefix), so a deck's choice of prefixes never matters.
namespace Element {

std::string_view localName(const char* name);

// Child elements in document order (text and comments skipped).
QList<pugi::xml_node> nodes(pugi::xml_node element);
// The first child element with this local name; a null node when none.
pugi::xml_node child(pugi::xml_node element, std::string_view name);
// Every element below `element` with this local name, in document order;
// the element itself is never tested.
QList<pugi::xml_node> descendants(pugi::xml_node element, std::string_view name);
// Replaces the value of the attribute with exactly this full name, or adds it.
void set(pugi::xml_node element, const char* name, const QString& value);

// List queries, each keeping list order.
QStringList textValues(const QList<pugi::xml_node>& elements);                          // of elements holding text
QList<double> durations(const QList<pugi::xml_node>& elements);                         // "dur" values that are numbers
pugi::xml_node firstClick(const QList<pugi::xml_node>& elements);                       // "evt" is "onClick"
pugi::xml_attribute firstRelationshipId(const QList<pugi::xml_attribute>& attributes);  // name ends ":id"

}  // namespace Element
