/*
 * Turns a test-made deck into an interactive one and offers readers for the result. A run writes
 * the source package into a new numbered folder and passes it to the builder with a destination
 * beside it. The readers find that output through the folder of the last run, so they need a build
 * first, and a later build moves them on to its own result.
 */
#pragma once

#include "PptxBuilder.h"
#include "SlideFixture.h"
#include "base/ShowError.h"
#include "slides/InteractiveDeck.h"
#include "slides/RasterSlides.h"
#include "slides/XmlElements.h"

// Runs the interactive builder over decks written on the spot, each in a
// folder of its own, and reads the rewritten package back.
struct DeckBuildFixture : SlideFixture {
    int runs = 0;
    QString folder;  // of the last run: the destination, "parts" and "parts.txt"

    QString destination() const { return QDir(folder).filePath(QStringLiteral("interactive.pptx")); }
    QUrl destinationUrl() const { return QUrl::fromLocalFile(destination()); }

    std::optional<InteractiveBuild> build(PptxBuilder& deck, const SlideTools& tools = {}) {
        // The counter goes up first, so the folders are run1, run2 and so on, one for each build.
        folder = path(QStringLiteral("run%1").arg(++runs));
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(QStringLiteral("source.pptx"));
        if (!deck.write(file)) throw ShowError(QStringLiteral("test deck not written"));
        return InteractiveDeck::build(QUrl::fromLocalFile(file), destinationUrl(), tools);
    }

    // Empty when the build throws nothing, even if it returned no value. A source that cannot be
    // written is a ShowError too, so its message also comes back here.
    QString failure(PptxBuilder& deck, const SlideTools& tools = {}) {
        try {
            build(deck, tools);
        } catch (const ShowError& error) {
            return error.message();
        }
        return QString();
    }

    pugi::xml_document member(const QString& name) const { return RasterSlides::xml(destinationUrl(), name); }

    QStringList listed() const {
        QFile list(QDir(folder).filePath(QStringLiteral("parts.txt")));
        if (!list.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The written pages' part paths, in slide-list order.
    QStringList pageParts() const {
        const pugi::xml_document presentation = member(QStringLiteral("ppt/presentation.xml"));
        const pugi::xml_document links = member(QStringLiteral("ppt/_rels/presentation.xml.rels"));
        QStringList parts;
        // A link that resolves to nothing adds an empty string, so the list keeps one entry for
        // each slide and positions still match.
        for (const pugi::xml_node& entry : RasterSlides::elements(presentation, "sldId"))
            parts << RasterSlides::related(links, QString::fromUtf8(entry.attribute("r:id").value()),
                                           QStringLiteral("ppt"))
                         .value_or("");
        return parts;
    }

    // Shape ids drawn on a page, in drawing order.
    QStringList shapeIds(const QString& part) const {
        const pugi::xml_document page = member(part);
        QStringList ids;
        const QList<pugi::xml_node> trees = RasterSlides::elements(page, "spTree");
        // Walks the top level only: a group gives its own id, not those of its children.
        for (const pugi::xml_node& shape : Element::nodes(trees.value(0))) {
            const QList<pugi::xml_node> children = Element::nodes(shape);
            // The first child holds the properties, as nvSpPr does in p:sp, and its cNvPr carries
            // the id.
            const pugi::xml_node properties = Element::child(children.value(0), "cNvPr");
            const QString name = QString::fromUtf8(Element::localName(shape.name()).data());
            // The tree's own nvGrpSpPr and grpSpPr sit among the shapes but draw nothing.
            if (name != "nvGrpSpPr" && name != "grpSpPr") ids << QString::fromUtf8(properties.attribute("id").value());
        }
        return ids;
    }
};
