// The last phase of the interactive build: a copy of the deck whose slide
// list shows exactly the pages, in page order, added to by one zip run.
#include "slides/DeckBuild.h"

#include "base/ShowError.h"
#include "base/SystemErrorText.h"
#include "slides/DeckRules.h"
#include "slides/OutsideProgram.h"
#include "slides/RasterSlides.h"
#include "slides/XmlElements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace DeckRewrite {

namespace {

const QString slideContentType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
const QString slideRelationship =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide");

// pugixml hands the text over in chunks, so the writer appends them until save returns. The parse
// flags used in this program leave out a part's XML declaration, and save puts a new one at the
// front.
QByteArray bytesOf(const pugi::xml_document& document) {
    struct Collect : pugi::xml_writer {
        QByteArray bytes;
        void write(const void* data, size_t size) override {
            bytes.append(static_cast<const char*>(data), qsizetype(size));
        }
    } collect;
    // Raw: white space inside text runs is the slide's own.
    document.save(collect, "", pugi::format_raw, pugi::encoding_utf8);
    return collect.bytes;
}

// The members written into the parts folder, in writing order.
class Parts {
  public:
    explicit Parts(QString folder) : folder_(std::move(folder)) {}

    // Writes one part under the folder and remembers its name for the zip run. The name is checked
    // before it becomes a file path, and a write shorter than the bytes given counts as a failure.
    void save(const QByteArray& bytes, const QString& name) {
        if (!DeckRules::acceptsPartName(name)) throw ShowError(QStringLiteral("无效的幻灯片路径"));
        const QString file = QDir(folder_).filePath(name);
        if (!QDir().mkpath(QFileInfo(file).path()))
            throw ShowError(QStringLiteral("无法创建文件夹「%1」。").arg(QFileInfo(file).path()));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            throw ShowError(
                QStringLiteral("无法写入「%1」（%2）。").arg(QFileInfo(file).fileName(), fileErrorText(out)));
        // Reached after the checks above, so a part that threw is not offered to zip.
        names_.push_back(name);
    }

    QString folder() const { return folder_; }
    // zip reads one name per line; the added newline ends the last one.
    QByteArray list() const { return (names_.join(u'\n') + u'\n').toUtf8(); }

  private:
    QString folder_;
    QStringList names_;
};

QString uuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The brackets are escaped because unzip reads the name as a pattern. The changed part is later
// saved under its plain name, which is how it replaces the old member.
pugi::xml_document contentTypes(const DeckBuild& build) {
    const QByteArray bytes =
        RasterSlides::entry(build.deck, QStringLiteral("\\[Content_Types\\].xml"), RasterSlides::xmlLimit, build.tools);
    pugi::xml_document document;
    if (!document.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata))
        throw ShowError(QStringLiteral("无效的幻灯片资源"));
    return document;
}

// Changes the page's own document, so it has to run before the page is turned into bytes. Setting
// show to 1 also brings back a slide that the source deck hides with show="0".
void prepareForShow(pugi::xml_node root) {
    if (const pugi::xml_node timing = Element::child(root, "timing")) root.remove_child(timing);
    if (const pugi::xml_node transition = Element::child(root, "transition")) root.remove_child(transition);
    Element::set(root, "show", QStringLiteral("1"));
}

// A slide list entry carries both a plain id and a prefixed one such as r:id. Looking for the
// ending ":id" finds the prefixed one whatever the prefix is, and leaves the plain id alone.
void setRelationshipId(pugi::xml_node entry, const QString& id) {
    for (pugi::xml_attribute attribute = entry.first_attribute(); attribute; attribute = attribute.next_attribute())
        if (std::string_view(attribute.name()).ends_with(":id")) {
            attribute.set_value(id.toUtf8().constData());
            return;
        }
}

// Copies the source deck, then lets zip update the copy: listed names replace members of the same
// name or are added, and the other members stay as they were. QFile::copy does not overwrite, so
// an existing destination ends in an error.
void archive(const DeckBuild& build, const Parts& parts) {
    const QString destination = build.destination.toLocalFile();
    if (QFile source(build.deck.toLocalFile()); !source.copy(destination))
        throw ShowError(QStringLiteral("无法复制「%1」（%2）。")
                            .arg(QFileInfo(source.fileName()).fileName(), fileErrorText(source)));
    const QString listFile = QFileInfo(destination).dir().filePath(QStringLiteral("parts.txt"));
    QFile list(listFile);
    const QByteArray names = parts.list();
    // The list is read by another process, so the flush has to succeed before zip starts; without
    // it the names could still sit in QFile's buffer.
    if (!list.open(QIODevice::WriteOnly) || list.write(names) != names.size() || !list.flush())
        throw ShowError(QStringLiteral("无法写入「parts.txt」（%1）。").arg(fileErrorText(list)));
    list.close();
    // The -@ option takes the names from standard input, which is the list file. Running in the
    // parts folder makes those relative names both the files to read and the member names in the
    // package.
    const ProgramRun run = runProgram(ProgramCall{
        .program = build.tools.zip,
        .arguments = {QStringLiteral("-q"), destination, QStringLiteral("-@")},
        .seconds = build.tools.zipSeconds,
        .folder = parts.folder(),
        .input = listFile,
        .stop = build.tools.stop.get(),
    });
    if (!run.succeeded()) throw ShowError(QStringLiteral("未能准备互动 PPT 图层。"));
}

}  // namespace

// Gives nothing when no plan has a button or when a needed root element is absent. Otherwise it
// changes the build's documents in place, writes the parts and returns the plans with the page
// counter. Failures while writing or zipping arrive as ShowError.
std::optional<std::pair<QList<SlidePlan>, int>> write(DeckBuild& build) {
    const bool interactive = std::any_of(build.plans.begin(), build.plans.end(),
                                         [](const SlidePlan& plan) { return !plan.buttons.isEmpty(); });
    if (!interactive) return std::nullopt;

    pugi::xml_document types = contentTypes(build);
    pugi::xml_node typesRoot = types.document_element();
    pugi::xml_node relationshipsRoot = build.presentationRelationships.document_element();
    if (!typesRoot || !relationshipsRoot) return std::nullopt;
    // Element::nodes returns a list of its own, so removing entries does not disturb the loop. The
    // entry copied below comes from a separate document and outlives this emptying.
    for (const pugi::xml_node& entry : Element::nodes(build.slideList)) build.slideList.remove_child(entry);
    const pugi::xml_node firstEntry = build.firstSlideEntry.document_element();
    if (!firstEntry) return std::nullopt;

    Parts parts(build.partsFolder);
    // Gives page k a new part, a content type, a relationship and a slide list entry. With the
    // folder "ppt/slides" the path is "ppt/slides/NAME", the PartName "/ppt/slides/NAME" and the
    // Target "slides/NAME": mid(4) drops "ppt/", because targets are relative to the folder of
    // presentation.xml.
    for (int k = 0; k < build.pages.size(); ++k) {
        const DeckPage& page = build.pages[k];
        const QString name = QStringLiteral("talvik-") + uuid() + QStringLiteral(".xml");
        const QString path = page.folder + u'/' + name;
        // An XML ID may not begin with a digit, as a UUID can; the letters in front prevent that.
        const QString relationshipId = QStringLiteral("talvikslide") + uuid().remove(u'-');
        prepareForShow(page.document->document_element());
        parts.save(bytesOf(*page.document), path);
        // A part's relationships are found by its file name, so they must be written again under
        // the new name.
        if (page.relationships)
            parts.save(*page.relationships, page.folder + QStringLiteral("/_rels/") + name + QStringLiteral(".rels"));

        pugi::xml_node override = typesRoot.append_child("Override");
        Element::set(override, "PartName", u'/' + path);
        Element::set(override, "ContentType", slideContentType);
        pugi::xml_node relationship = relationshipsRoot.append_child("Relationship");
        Element::set(relationship, "Id", relationshipId);
        Element::set(relationship, "Target", path.mid(4));
        Element::set(relationship, "Type", slideRelationship);
        // The copy keeps the attribute names and prefixes of a real entry; both of its ids are
        // then replaced, since they must be unique.
        pugi::xml_node entry = build.slideList.append_copy(firstEntry);
        setRelationshipId(entry, relationshipId);
        // PresentationML slide ids start at 256: the first page gets 256, the third 258. The old
        // entries are gone, so these cannot clash with them.
        Element::set(entry, "id", QString::number(256 + k));
    }
    // Saved after the loop, which adds an Override and a Relationship for each page; saved
    // earlier, they would lack the new slides.
    parts.save(bytesOf(types), QStringLiteral("[Content_Types].xml"));
    parts.save(bytesOf(build.presentation), QStringLiteral("ppt/presentation.xml"));
    parts.save(bytesOf(build.presentationRelationships), QStringLiteral("ppt/_rels/presentation.xml.rels"));
    archive(build, parts);
    return std::pair{build.plans, build.pageCounter};
}

}  // namespace DeckRewrite
