// Package access: one unzip run per member, read into memory under a limit.
#include "slides/RasterSlides.h"

#include "base/ShowError.h"
#include "slides/OutsideProgram.h"
#include "slides/XmlElements.h"

#include <QStringList>

namespace RasterSlides {

namespace {

// The C++ literal doubles the backslashes; unzip receives one before each bracket.
const QString escapedContentTypes = QStringLiteral("\\[Content_Types\\].xml");

ShowError invalid() {
    return ShowError(QStringLiteral("无效的幻灯片资源"));
}

// "/" + base + "/" + target with empty and "." parts dropped and ".." applied.
QString normalised(const QString& rooted) {
    // "/ppt/slides/../media/a.png" collects ppt and slides, drops slides at "..", and ends as
    // "ppt/media/a.png".
    QStringList parts;
    for (const QString& part : rooted.split(u'/')) {
        if (part.isEmpty() || part == u'.') continue;
        if (part == QStringLiteral("..")) {
            // A ".." with nothing left to drop is ignored, so the result cannot climb above the
            // package root.
            if (!parts.isEmpty()) parts.removeLast();
            continue;
        }
        parts.push_back(part);
    }
    return parts.join(u'/');
}

}  // namespace

bool acceptsMember(const QString& name) {
    // The test for ".." looks at the whole name, so "a..b.xml" is refused as well.
    if (name.startsWith(u'/') || name.contains(QStringLiteral("..")) || name.contains(u'*') || name.contains(u'?'))
        return false;
    return !name.contains(u'[') || name == escapedContentTypes;
}

// The -p option makes unzip write the member's bytes to standard output, which runProgram keeps in
// memory up to the limit.
QByteArray entry(const QUrl& package, const QString& member, qint64 limit, const SlideTools& tools) {
    if (!acceptsMember(member)) throw invalid();
    const ProgramRun run = runProgram(ProgramCall{
        .program = tools.unzip,
        .arguments = {QStringLiteral("-p"), package.toLocalFile(), member},
        .seconds = tools.unzipSeconds,
        .keepOutput = true,
        .outputLimit = limit,
        .stop = tools.stop.get(),
    });
    // Must come before the next test: a run over its limit has not succeeded either and would be
    // reported as a missing member. A run that was stopped or timed out does get that message.
    if (run.ending == ProgramRun::Ending::overLimit) throw ShowError(QStringLiteral("资源过大"));
    if (!run.succeeded() || run.output.isEmpty()) throw ShowError(QStringLiteral("缺少幻灯片资源"));
    return run.output;
}

pugi::xml_document xml(const QUrl& package, const QString& member, const SlideTools& tools) {
    const QByteArray bytes = entry(package, member, xmlLimit, tools);
    pugi::xml_document document;
    // pugixml never loads external entities nor expands DTD ones.
    if (!document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata))
        throw invalid();
    return document;
}

// Element::descendants covers what lies below a node, so for a document the root is tested here
// first. Adding it before its descendants keeps document order.
QList<pugi::xml_node> elements(pugi::xml_node node, std::string_view name) {
    if (node.type() != pugi::node_document) return Element::descendants(node, name);
    QList<pugi::xml_node> found;
    for (const pugi::xml_node& root : Element::nodes(node)) {
        if (Element::localName(root.name()) == name) found.push_back(root);
        found.append(Element::descendants(root, name));
    }
    return found;
}

std::optional<QString> attr(pugi::xml_node element, std::string_view name) {
    if (!element) return std::nullopt;
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute; attribute = attribute.next_attribute()) {
        if (Element::localName(attribute.name()) == name) return QString::fromUtf8(attribute.value());
    }
    return std::nullopt;
}

// Looks up the first relationship with this id and turns its target into a member name that entry
// can read.
std::optional<QString> related(pugi::xml_node relationships, const std::optional<QString>& id, const QString& base) {
    pugi::xml_node match;
    for (const pugi::xml_node& relationship : elements(relationships, "Relationship"))
        if (attr(relationship, "Id") == id) {
            match = relationship;
            break;
        }
    if (!match || std::string_view(match.attribute("TargetMode").value()) == "External") return std::nullopt;
    const std::optional<QString> target = attr(match, "Target");
    // A colon marks a target with a scheme, such as "http:".
    if (!target || target->contains(u':')) return std::nullopt;
    // A target with a leading slash counts from the package root, another one from the base
    // folder.
    const QString rooted = target->startsWith(u'/') ? *target : u'/' + base + u'/' + *target;
    const QString member = normalised(rooted);
    // Tested after the ".." parts are applied: from "ppt/slides", the target
    // "../../docProps/app.xml" becomes "docProps/app.xml" and is refused.
    if (!member.startsWith(QStringLiteral("ppt/"))) return std::nullopt;
    return member;
}

// An empty slide list gives 0, which differs from none. A failed, stopped or timed-out unzip gives
// none, like a deck that cannot be parsed.
std::optional<int> slideCount(const QUrl& deck, const SlideTools& tools) {
    try {
        const pugi::xml_document presentation = xml(deck, QStringLiteral("ppt/presentation.xml"), tools);
        return int(elements(presentation, "sldId").size());
    } catch (const ShowError&) {
        return std::nullopt;
    }
}

}  // namespace RasterSlides
