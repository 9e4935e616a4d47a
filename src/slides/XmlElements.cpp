/*
 * Finds elements in a pugixml tree by local name and reads or sets their text and attributes. The
 * tree walkers look at element nodes only, and the list queries work on the lists they return.
 * Results are pugixml handles into the caller's document, so that document must outlive them. A
 * search without a match gives a null handle or an empty list, never an error.
 */
#include "slides/XmlElements.h"

#include "slides/StrictNumber.h"

#include <algorithm>

namespace Element {

// "p:sld" gives "sld", and a name without a colon comes back whole. The view points into the given
// string and lives no longer than it.
std::string_view localName(const char* name) {
    const std::string_view full(name);
    const auto colon = full.rfind(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

QList<pugi::xml_node> nodes(pugi::xml_node element) {
    QList<pugi::xml_node> children;
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element) children.push_back(node);
    return children;
}

pugi::xml_node child(pugi::xml_node element, std::string_view name) {
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element && localName(node.name()) == name) return node;
    return {};
}

QList<pugi::xml_node> descendants(pugi::xml_node element, std::string_view name) {
    // A work list taken from its end, children pushed last-first: document order.
    QList<pugi::xml_node> work = nodes(element);
    std::reverse(work.begin(), work.end());
    QList<pugi::xml_node> found;
    while (!work.isEmpty()) {
        // For a(b(d), c) the list starts as c, b; b is taken, d is pushed and taken next, then c,
        // which gives b, d, c.
        const pugi::xml_node next = work.takeLast();
        if (localName(next.name()) == name) found.push_back(next);
        QList<pugi::xml_node> children = nodes(next);
        std::reverse(children.begin(), children.end());
        work.append(children);
    }
    return found;
}

// The prefix counts here, unlike in the element searches: "r:id" and "id" are two attributes.
void set(pugi::xml_node element, const char* name, const QString& value) {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) attribute = element.append_attribute(name);
    attribute.set_value(value.toUtf8().constData());
}

namespace {

// All text below an element, or none when it holds no text node at all.
void appendText(pugi::xml_node node, std::optional<QString>& text) {
    for (pugi::xml_node inner = node.first_child(); inner; inner = inner.next_sibling()) {
        if (inner.type() == pugi::node_pcdata || inner.type() == pugi::node_cdata)
            text = text.value_or(QString()) + QString::fromUtf8(inner.value());
        else if (inner.type() == pugi::node_element)
            appendText(inner, text);
    }
}

std::optional<QString> textContent(pugi::xml_node element) {
    std::optional<QString> text;
    appendText(element, text);
    return text;
}

}  // namespace

QStringList textValues(const QList<pugi::xml_node>& elements) {
    QStringList texts;
    // Elements without text are skipped, so positions in the result need not match those in the
    // input.
    for (const pugi::xml_node& element : elements)
        if (const auto text = textContent(element)) texts.push_back(*text);
    return texts;
}

QList<double> durations(const QList<pugi::xml_node>& elements) {
    QList<double> seconds;
    for (const pugi::xml_node& element : elements) {
        const pugi::xml_attribute dur = element.attribute("dur");
        if (!dur) continue;
        // A value that is not a plain number, such as "indefinite", is dropped just like a missing
        // attribute.
        if (const auto value = strictNumber(dur.value())) seconds.push_back(*value);
    }
    return seconds;
}

pugi::xml_node firstClick(const QList<pugi::xml_node>& elements) {
    for (const pugi::xml_node& element : elements)
        if (std::string_view(element.attribute("evt").value()) == "onClick") return element;
    return {};
}

pugi::xml_attribute firstRelationshipId(const QList<pugi::xml_attribute>& attributes) {
    // The colon is part of the test: "r:id" matches, a plain "id" does not.
    for (const pugi::xml_attribute& attribute : attributes)
        if (std::string_view(attribute.name()).ends_with(":id")) return attribute;
    return {};
}

}  // namespace Element
