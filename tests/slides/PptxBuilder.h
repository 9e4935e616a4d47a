/*
 * Makes small PPTX packages out of string templates, so a test can state the XML it needs. The
 * shape, link and timing helpers return fragments; boxSlide(), pictureSlide() and slide() collect
 * them as slides; complete() turns slides and master shapes into named parts, and write() zips
 * those. Adding a slide or master shape makes the generated parts out of date, and the next
 * part(), replace(), remove() or write() makes them all again, so edits to generated parts belong
 * after the last addition. Fragments go in as given, without escaping.
 */
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QString>

// Writes PPTX decks at test time: the package's parts are kept as text, laid
// out in a folder and zipped with the system's zip. Slides are boxes of one
// colour or full-slide pictures; tests change any part before writing.
class PptxBuilder {
  public:
    // Slide size in EMU; 16:9 by default.
    explicit PptxBuilder(qint64 cx = 12192000, qint64 cy = 6858000) : cx_(cx), cy_(cy) {}

    // A slide holding one rectangle of `fill` over the given fraction of the slide.
    PptxBuilder& boxSlide(QColor fill, QRectF where = QRectF(0.25, 0.25, 0.5, 0.5), bool hidden = false) {
        // Fractions become EMU of the slide size: the default box on a 12192000 by 6858000 slide
        // starts at 3048000, 1714500 and measures 6096000 by 3429000. The casts keep the values
        // whole, as the format wants integers. Shape id 2 is the first free one, since the root
        // group in tree() has 1.
        const QString shape =
            QStringLiteral(
                "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"Box\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
                "<p:spPr><a:xfrm><a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>"
                "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"%5\"/>"
                "</a:solidFill><a:ln><a:noFill/></a:ln></p:spPr></p:sp>")
                .arg(qint64(where.x() * cx_))
                .arg(qint64(where.y() * cy_))
                .arg(qint64(where.width() * cx_))
                .arg(qint64(where.height() * cy_))
                .arg(fill.name().mid(1).toUpper());
        addSlide(shape, {}, hidden);
        return *this;
    }

    // A slide that is one picture covering the whole slide.
    PptxBuilder& pictureSlide(const QByteArray& picture, const QString& extension = QStringLiteral("jpeg")) {
        // The picture takes the number its slide is about to get, so the third slide uses image3
        // and no two picture slides share a part.
        const int number = int(slides_.size()) + 1;
        const QString media = QStringLiteral("ppt/media/image%1.%2").arg(number).arg(extension);
        // complete() does not touch media parts, so they stay when the other parts are made again.
        // It declares content types for jpeg and png pictures only.
        parts_.insert(media, picture);
        const QString shape =
            QStringLiteral(
                "<p:pic><p:nvPicPr><p:cNvPr id=\"2\" name=\"Picture\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
                "<p:blipFill><a:blip r:embed=\"rId2\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
                "<p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
                "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>")
                .arg(cx_)
                .arg(cy_);
        // rId2 matches the r:embed above; complete() takes rId1 for the slide's layout.
        addSlide(shape, QStringLiteral("<Relationship Id=\"rId2\" Type=\"%1/image\" Target=\"../media/image%2.%3\"/>")
                            .arg(relationshipTypes, QString::number(number), extension));
        return *this;
    }

    // A slide of the given shapes (from the methods below), with its own
    // relationships beside the layout's, its timing and its transition.
    PptxBuilder& slide(const QStringList& shapes, const QString& timing = {}, const QString& links = {},
                       bool hidden = false, const QString& transition = {}) {
        // The transition goes first because the slide schema wants it before the timing. `links`
        // must not use rId1, which complete() gives to the layout.
        addSlide(shapes.join(QString()), links, hidden, transition + timing);
        return *this;
    }

    // A rectangle of `fill` over `where` (slide fractions), turned by
    // `degrees`; `link` is an "hlinkClick" on its properties, `alpha` the
    // fill's opacity in thousandths of a percent.
    QString shape(int id, QRectF where, QColor fill = Qt::red, const QString& link = {}, double degrees = 0,
                  int alpha = 100000) const {
        // The four values go into one arg() call, which fills the places in a single pass, so a
        // percent sign and digit inside `link` are not taken for a place. An empty link leaves
        // cNvPr without children.
        return QStringLiteral(
                   "<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"Shape %1\">%2</p:cNvPr><p:cNvSpPr/><p:nvPr/>"
                   "</p:nvSpPr><p:spPr>%3<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>%4"
                   "<a:ln><a:noFill/></a:ln></p:spPr></p:sp>")
            .arg(QString::number(id), link, transform(where, degrees), solid(fill, alpha));
    }
    // A shape whose only link is on a run of its text.
    QString textLinkShape(int id, QRectF where, const QString& link) const {
        // The link sits in the run's rPr and cNvPr has none, so a reader that looks only at the
        // shape's properties finds no link here.
        return QStringLiteral(
                   "<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"Text %1\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
                   "<p:spPr>%2</p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:rPr lang=\"en-US\">%3</a:rPr>"
                   "<a:t>link</a:t></a:r></a:p></p:txBody></p:sp>")
            .arg(QString::number(id), transform(where), link);
    }
    // A group at `where` whose children are laid out in `childFrame` (EMU);
    // `attributes` go on its transform ("rot", "flipH").
    QString group(int id, QRectF where, QRectF childFrame, const QStringList& children,
                  const QString& attributes = {}) const {
        // Two frames meet here: off and ext place the group on the slide, from fractions, while
        // chOff and chExt take `childFrame` as it is. A child at x lands at off + (x - chOff) *
        // ext / chExt: in a group 1000 wide at 500, with a child frame 2000 wide from 0, a child
        // at 400 lands at 700.
        return QStringLiteral(
                   "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"%1\" name=\"Group %1\"/><p:cNvGrpSpPr/><p:nvPr/>"
                   "</p:nvGrpSpPr><p:grpSpPr><a:xfrm%2><a:off x=\"%3\" y=\"%4\"/><a:ext cx=\"%5\" "
                   "cy=\"%6\"/><a:chOff x=\"%7\" y=\"%8\"/><a:chExt cx=\"%9\" cy=\"%10\"/></a:xfrm>"
                   "</p:grpSpPr>%11</p:grpSp>")
            .arg(QString::number(id), attributes.isEmpty() ? QString() : u' ' + attributes)
            .arg(qint64(where.x() * cx_))
            .arg(qint64(where.y() * cy_))
            .arg(qint64(where.width() * cx_))
            .arg(qint64(where.height() * cy_))
            .arg(qint64(childFrame.x()))
            .arg(qint64(childFrame.y()))
            .arg(qint64(childFrame.width()))
            .arg(qint64(childFrame.height()))
            .arg(children.join(QString()));
    }
    // WordArt in a group: text runs in a warped text body, at `inGroup` (EMU
    // of the group's child frame).
    static QString wordArt(int id, QRectF inGroup, const QStringList& runs) {
        // The runs share one paragraph, so a reader has to join them to get the whole text. Their
        // text goes in unescaped, so a test has to escape an ampersand or a less-than sign itself.
        QString text;
        for (const QString& run : runs)
            text += QStringLiteral("<a:r><a:rPr lang=\"zh-CN\"/><a:t>%1</a:t></a:r>").arg(run);
        return QStringLiteral(
                   "<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"WordArt %1\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/>"
                   "</p:nvSpPr><p:spPr><a:xfrm><a:off x=\"%2\" y=\"%3\"/><a:ext cx=\"%4\" cy=\"%5\"/>"
                   "</a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr><p:txBody>"
                   "<a:bodyPr><a:prstTxWarp prst=\"textArchUp\"><a:avLst/></a:prstTxWarp></a:bodyPr>"
                   "<a:p>%6</a:p></p:txBody></p:sp>")
            .arg(QString::number(id))
            .arg(qint64(inGroup.x()))
            .arg(qint64(inGroup.y()))
            .arg(qint64(inGroup.width()))
            .arg(qint64(inGroup.height()))
            .arg(text);
    }
    // A table's frame: its transform is its own child.
    QString graphicFrame(int id, QRectF where, const QString& link = {}) const {
        // The transform is a p:xfrm directly under the frame, not an a:xfrm inside spPr, which is
        // why transform() takes the element's name. The single column and row take the frame's
        // full width and height, so the table fills it. %5 stands before %2 in the text but is
        // filled last, because the chained arg() calls work through the numbers in rising order.
        return QStringLiteral(
                   "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"%1\" name=\"Table %1\">%5</p:cNvPr>"
                   "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>%2<a:graphic><a:graphicData "
                   "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl><a:tblGrid>"
                   "<a:gridCol w=\"%3\"/></a:tblGrid><a:tr h=\"%4\"><a:tc><a:txBody><a:bodyPr/><a:p/>"
                   "</a:txBody></a:tc></a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>")
            .arg(QString::number(id), transform(where, 0, QStringLiteral("p:xfrm")))
            .arg(qint64(where.width() * cx_))
            .arg(qint64(where.height() * cy_))
            .arg(link);
    }
    // A title placeholder that takes its place from the layout.
    static QString placeholder(int id) {
        // The empty spPr leaves the shape without a position of its own. The layout made by
        // complete() has no shapes, so a test that needs a position has to put a title into the
        // layout through part().
        return QStringLiteral(
                   "<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"Title %1\"/><p:cNvSpPr/><p:nvPr>"
                   "<p:ph type=\"title\"/></p:nvPr></p:nvSpPr><p:spPr/></p:sp>")
            .arg(id);
    }
    // A picture over `where`, its relationship "rIdPicture" to a new media part.
    QString picture(int id, QRectF where, const QByteArray& bytes) {
        // The id names both the media part and the relationship, so the slide needs pictureLink()
        // with the same id among its links. Using an id twice in one deck replaces the first
        // picture's bytes, even when the two shapes are on different slides.
        parts_.insert(QStringLiteral("ppt/media/picture%1.png").arg(id), bytes);
        return QStringLiteral(
                   "<p:pic><p:nvPicPr><p:cNvPr id=\"%1\" name=\"Picture %1\"/><p:cNvPicPr/><p:nvPr/>"
                   "</p:nvPicPr><p:blipFill><a:blip r:embed=\"rIdPicture%1\"/><a:stretch><a:fillRect/>"
                   "</a:stretch></p:blipFill><p:spPr>%2<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
                   "</p:spPr></p:pic>")
            .arg(QString::number(id), transform(where));
    }
    static QString pictureLink(int id) {
        return QStringLiteral("<Relationship Id=\"rIdPicture%1\" Type=\"%2/image\" Target=\"../media/picture%1.png\"/>")
            .arg(QString::number(id), QLatin1String(relationshipTypes));
    }

    // Links: to another slide through a relationship, by a jump word, outside.
    static QString slideLink(const QString& id) {
        // The id has to match a slideRelationship() of the same slide; the action alone names no
        // destination.
        return QStringLiteral("<a:hlinkClick r:id=\"%1\" action=\"ppaction://hlinksldjump\"/>").arg(id);
    }
    static QString jumpLink(const QString& word) {
        // The relationship id is empty because the action itself carries the destination, for
        // example jump=nextslide.
        return QStringLiteral("<a:hlinkClick r:id=\"\" action=\"ppaction://hlinkshowjump?jump=%1\"/>").arg(word);
    }
    static QString externalLink(const QString& id) { return QStringLiteral("<a:hlinkClick r:id=\"%1\"/>").arg(id); }
    // Slide numbers count from 1, as complete() names the parts, and are not checked against the
    // deck, so the target may be a slide that does not exist.
    static QString slideRelationship(const QString& id, int slideNumber) {
        return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/slide\" Target=\"slide%3.xml\"/>")
            .arg(id, QLatin1String(relationshipTypes))
            .arg(slideNumber);
    }
    // TargetMode External marks the target as an address and not a part of the package. An
    // ampersand in `url` has to be escaped by the caller.
    static QString externalRelationship(const QString& id, const QString& url) {
        return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/hyperlink\" Target=\"%3\" TargetMode=\"External\"/>")
            .arg(id, QLatin1String(relationshipTypes), url);
    }

    // One animation effect as the timing tree carries it.
    struct Effect {
        QString presetClass = QStringLiteral("entr");
        int target = 0;
        QString nodeType = QStringLiteral("clickEffect");
        QString presetId = QStringLiteral("1");
        // Strings, so that words such as indefinite fit as well as numbers. Without a value, `dur`
        // leaves out its attribute and `delay` the whole start condition, which is not the same as
        // 0.
        std::optional<QString> dur = QStringLiteral("500");
        std::optional<QString> delay = QStringLiteral("0");
        QString repeatCount{};
        // Ends the effect when the slide is next advanced, which is what stops one that repeats
        // without end.
        bool untilNextClick = false;
        QString filter{};  // of an "animEffect"
        QString path{};    // of an "animMotion"
    };
    // Writes one p:par with the effect's description on the outer time node and a single behaviour
    // inside. `dur` belongs to the behaviour's node, while delay, repeat count and end condition
    // belong to the outer one.
    static QString effect(const Effect& e) {
        const QString target = QStringLiteral("<p:tgtEl><p:spTgt spid=\"%1\"/></p:tgtEl>").arg(e.target);
        const QString timing = e.dur ? QStringLiteral("<p:cTn id=\"0\" dur=\"%1\" fill=\"hold\"/>").arg(*e.dur)
                                     : QStringLiteral("<p:cTn id=\"0\" fill=\"hold\"/>");
        // The first match decides: a path beats a filter, and both beat the class. An exit with
        // the filter "fade" becomes an animEffect, an exit without one sets style.visibility to
        // hidden, and an emphasis with neither path nor filter turns the shape by 21600000, a full
        // circle in 60000ths of a degree.
        QString behaviour;
        if (!e.path.isEmpty())
            behaviour = QStringLiteral(
                            "<p:animMotion origin=\"layout\" path=\"%1\" pathEditMode=\"relative\"><p:cBhvr>"
                            "%2%3</p:cBhvr></p:animMotion>")
                            .arg(e.path, timing, target);
        else if (!e.filter.isEmpty())
            behaviour = QStringLiteral(
                            "<p:animEffect transition=\"out\" filter=\"%1\"><p:cBhvr>%2%3</p:cBhvr>"
                            "</p:animEffect>")
                            .arg(e.filter, timing, target);
        else if (e.presetClass == QStringLiteral("emph"))
            behaviour =
                QStringLiteral("<p:animRot by=\"21600000\"><p:cBhvr>%1%2</p:cBhvr></p:animRot>").arg(timing, target);
        else
            behaviour = QStringLiteral(
                            "<p:set><p:cBhvr>%1%2<p:attrNameLst><p:attrName>style.visibility</p:attrName>"
                            "</p:attrNameLst></p:cBhvr><p:to><p:strVal val=\"%3\"/></p:to></p:set>")
                            .arg(timing, target, e.presetClass == QStringLiteral("exit") ? "hidden" : "visible");
        // Start conditions come before end conditions and both before the children, the order the
        // schema wants. An unset value gives an empty string, so its attribute or element is
        // missing, not empty.
        return QStringLiteral(
                   "<p:par><p:cTn id=\"0\" presetID=\"%1\" presetClass=\"%2\" presetSubtype=\"0\"%3 "
                   "fill=\"hold\" nodeType=\"%4\">%5%6<p:childTnLst>%7</p:childTnLst></p:cTn></p:par>")
            .arg(
                e.presetId, e.presetClass,
                e.repeatCount.isEmpty() ? QString() : QStringLiteral(" repeatCount=\"%1\"").arg(e.repeatCount),
                e.nodeType,
                e.delay ? QStringLiteral("<p:stCondLst><p:cond delay=\"%1\"/></p:stCondLst>").arg(*e.delay) : QString(),
                e.untilNextClick ? QStringLiteral("<p:endCondLst><p:cond evt=\"onNext\" delay=\"0\"><p:tgtEl>"
                                                  "<p:sldTgt/></p:tgtEl></p:cond></p:endCondLst>")
                                 : QString(),
                behaviour);
    }
    // A click on shape `spid` starts `effects`.
    static QString trigger(int spid, const QStringList& effects) {
        // The shape id appears twice: in the start condition, so a click on the shape begins the
        // sequence, and in nextCondLst, so another click on it moves the sequence on. All effects
        // share one inner p:par and so belong to a single click step; their own node types and
        // delays order them within it.
        return QStringLiteral(
                   "<p:seq concurrent=\"1\" nextAc=\"seek\"><p:cTn id=\"0\" restart=\"whenNotActive\" "
                   "fill=\"hold\" evtFilter=\"cancelBubble\" nodeType=\"interactiveSeq\"><p:stCondLst>"
                   "<p:cond evt=\"onClick\" delay=\"0\"><p:tgtEl><p:spTgt spid=\"%1\"/></p:tgtEl></p:cond>"
                   "</p:stCondLst><p:childTnLst><p:par><p:cTn id=\"0\" fill=\"hold\"><p:stCondLst>"
                   "<p:cond delay=\"0\"/></p:stCondLst><p:childTnLst>%2</p:childTnLst></p:cTn></p:par>"
                   "</p:childTnLst></p:cTn><p:nextCondLst><p:cond evt=\"onClick\" delay=\"0\"><p:tgtEl>"
                   "<p:spTgt spid=\"%1\"/></p:tgtEl></p:cond></p:nextCondLst></p:seq>")
            .arg(QString::number(spid), effects.join(QString()));
    }
    // Effects played by the slide's own clicks, not by a shape.
    static QString mainSequence(const QStringList& effects) {
        // The indefinite delay holds the effects until the slide is advanced. The same step in
        // trigger() has delay 0, as the click on its shape has already started the sequence.
        return QStringLiteral(
                   "<p:seq concurrent=\"1\" nextAc=\"seek\"><p:cTn id=\"0\" dur=\"indefinite\" "
                   "nodeType=\"mainSeq\"><p:childTnLst><p:par><p:cTn id=\"0\" fill=\"hold\"><p:stCondLst>"
                   "<p:cond delay=\"indefinite\"/></p:stCondLst><p:childTnLst>%1</p:childTnLst></p:cTn>"
                   "</p:par></p:childTnLst></p:cTn></p:seq>")
            .arg(effects.join(QString()));
    }
    static QString timing(const QStringList& sequences) {
        // The root node holds the main sequence and the triggers side by side, in the order given;
        // the result is the `timing` argument of slide().
        return QStringLiteral(
                   "<p:timing><p:tnLst><p:par><p:cTn id=\"0\" dur=\"indefinite\" restart=\"never\" "
                   "nodeType=\"tmRoot\"><p:childTnLst>%1</p:childTnLst></p:cTn></p:par></p:tnLst>"
                   "</p:timing>")
            .arg(sequences.join(QString()));
    }
    static QString transition() { return QStringLiteral("<p:transition spd=\"fast\"><p:fade/></p:transition>"); }

    // A shape on the slide master, shown on every slide that shows the master's.
    PptxBuilder& masterShape(const QString& shape) {
        masterShapes_ += shape;
        completed_ = false;
        return *this;
    }

    // The text of a part, for a test to change before writing.
    QByteArray& part(const QString& name) {
        // Makes the parts first, so there is text to change. An unknown name adds an empty part,
        // which write() then puts into the package; a test can add a part of its own this way.
        complete();
        return parts_[name];
    }
    // Changes every occurrence, and does nothing when `from` is absent, without telling the
    // caller.
    void replace(const QString& name, const QString& from, const QString& to) {
        QByteArray& text = part(name);
        text.replace(from.toUtf8(), to.toUtf8());
    }
    void remove(const QString& name) {
        // Has to come first, or the complete() in write() could make the removed part again.
        complete();
        parts_.remove(name);
    }

    // Lays the parts out in `folder` + "-parts" and zips them to `file`.
    bool write(const QString& file) {
        complete();
        const QString folder = file + QStringLiteral("-parts");
        // Clears what an earlier write to the same file may have left, since zip takes in
        // everything in the folder.
        QDir(folder).removeRecursively();
        for (auto part = parts_.cbegin(); part != parts_.cend(); ++part) {
            const QString path = QDir(folder).filePath(part.key());
            QDir().mkpath(QFileInfo(path).path());
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(part.value()) != part.value().size()) return false;
        }
        // zip adds to an archive that is already there, so parts of an earlier deck would stay in
        // it.
        QFile::remove(file);
        QProcess zip;
        // Zipping "." from inside the folder gives entry names that start at the package root, as
        // in ppt/presentation.xml. The output path has to be absolute because of the changed
        // working directory.
        zip.setWorkingDirectory(folder);
        zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-X"), QStringLiteral("-r"),
                                          QFileInfo(file).absoluteFilePath(), QStringLiteral(".")});
        // Also false when zip is not installed, since the process then never starts, and when it
        // takes longer than a minute.
        const bool zipped =
            zip.waitForFinished(60000) && zip.exitStatus() == QProcess::NormalExit && zip.exitCode() == 0;
        QDir(folder).removeRecursively();
        return zipped;
    }

    int slideCount() const { return int(slides_.size()); }

  private:
    static constexpr const char* relationshipTypes =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Goes on the root of the presentation, master, layout and slide parts, so that fragments can
    // use the three prefixes without declaring them.
    static constexpr const char* namespaces =
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

    struct Slide {
        QString shapes;
        QString links;
        bool hidden = false;
        QString after{};  // transition and timing
    };

    void addSlide(const QString& shapes, const QString& links, bool hidden = false, const QString& after = {}) {
        slides_.push_back(Slide{shapes, links, hidden, after});
        completed_ = false;
    }

    QString transform(QRectF where, double degrees = 0, const QString& element = QStringLiteral("a:xfrm")) const {
        // A rotation is written in 60000ths of a degree, so 45 becomes 2700000; at 0 the attribute
        // is left out. off and ext describe the unturned box, so `degrees` does not change them.
        // %1 occurs twice, to open and to close the element.
        return QStringLiteral("<%1%2><a:off x=\"%3\" y=\"%4\"/><a:ext cx=\"%5\" cy=\"%6\"/></%1>")
            .arg(element, degrees ? QStringLiteral(" rot=\"%1\"").arg(qint64(degrees * 60000)) : QString())
            .arg(qint64(where.x() * cx_))
            .arg(qint64(where.y() * cy_))
            .arg(qint64(where.width() * cx_))
            .arg(qint64(where.height() * cy_));
    }
    static QString solid(QColor fill, int alpha) {
        // An alpha of 50000 is half opaque. From 100000 up no alpha element is written, as a
        // colour without one is fully opaque.
        return QStringLiteral("<a:solidFill><a:srgbClr val=\"%1\">%2</a:srgbClr></a:solidFill>")
            .arg(fill.name().mid(1).toUpper(),
                 alpha < 100000 ? QStringLiteral("<a:alpha val=\"%1\"/>").arg(alpha) : QString());
    }

    static QByteArray xml(const QString& body) {
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + body).toUtf8();
    }

    static QString tree(const QString& shapes) {
        // Shared by slides, master and layout. The root group takes id 1, so shapes drawn in it
        // should start at 2.
        return QStringLiteral(
                   "<p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                   "</p:nvGrpSpPr><p:grpSpPr/>%1</p:spTree></p:cSld>")
            .arg(shapes);
    }

    QString rels(const QString& body) const {
        return QStringLiteral(
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                   "%1</Relationships>")
            .arg(body);
    }

    QString link(const QString& id, const QString& type, const QString& target) const {
        return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2/%3\" Target=\"%4\"/>")
            .arg(id, relationshipTypes, type, target);
    }

    // Fills in every part from the slides, unless a test already changed them.
    void complete() {
        // Keeps edits made through part() alive over repeated calls, such as the one in write(),
        // as long as no slide or master shape is added in between.
        if (completed_) return;
        completed_ = true;
        const QString pml = QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.");
        QString overrides;
        QString slideIds;
        QString slideLinks;
        for (int i = 0; i < slides_.size(); ++i) {
            const int n = i + 1;
            overrides += QStringLiteral("<Override PartName=\"/ppt/slides/slide%1.xml\" ContentType=\"%2slide+xml\"/>")
                             .arg(n)
                             .arg(pml);
            // Slide ids have to be at least 256, so slide 1 gets 256. Its relationship is rId3,
            // because rId1 and rId2 of the presentation are the master and the theme.
            slideIds += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(255 + n).arg(n + 2);
            slideLinks += link(QStringLiteral("rId%1").arg(n + 2), QStringLiteral("slide"),
                               QStringLiteral("slides/slide%1.xml").arg(n));
            const Slide& slide = slides_[i];
            parts_.insert(QStringLiteral("ppt/slides/slide%1.xml").arg(n),
                          xml(QStringLiteral("<p:sld %1%2>%3<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>%4</p:sld>")
                                  .arg(namespaces, slide.hidden ? QStringLiteral(" show=\"0\"") : QString(),
                                       tree(slide.shapes), slide.after)));
            // rId1 is the layout on every slide; the slide's own links follow it and need other
            // ids.
            parts_.insert(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(n),
                          xml(rels(link(QStringLiteral("rId1"), QStringLiteral("slideLayout"),
                                        QStringLiteral("../slideLayouts/slideLayout1.xml")) +
                                   slide.links)));
        }
        // Defaults go by file extension, and overrides name the parts whose type is more exact
        // than plain XML. A media part with another extension needs an entry of its own, which a
        // test can add through replace().
        parts_.insert(
            QStringLiteral("[Content_Types].xml"),
            xml(QStringLiteral(
                    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" "
                    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
                    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                    "<Override PartName=\"/ppt/presentation.xml\" ContentType=\"%1presentation.main+xml\"/>"
                    "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" ContentType=\"%1slideMaster+xml\"/>"
                    "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" ContentType=\"%1slideLayout+xml\"/>"
                    "<Override PartName=\"/ppt/theme/theme1.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>%2</Types>")
                    .arg(pml, overrides)));
        parts_.insert(QStringLiteral("_rels/.rels"),
                      xml(rels(link(QStringLiteral("rId1"), QStringLiteral("officeDocument"),
                                    QStringLiteral("ppt/presentation.xml")))));
        // The order of sldIdLst is the order of the slides in the show, whatever the numbers in
        // the part names.
        parts_.insert(QStringLiteral("ppt/presentation.xml"),
                      xml(QStringLiteral("<p:presentation %1><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" "
                                         "r:id=\"rId1\"/></p:sldMasterIdLst><p:sldIdLst>%2</p:sldIdLst>"
                                         "<p:sldSz cx=\"%3\" cy=\"%4\"/><p:notesSz cx=\"6858000\" cy=\"9144000\"/>"
                                         "</p:presentation>")
                              .arg(namespaces, slideIds)
                              .arg(cx_)
                              .arg(cy_)));
        parts_.insert(
            QStringLiteral("ppt/_rels/presentation.xml.rels"),
            xml(rels(link(QStringLiteral("rId1"), QStringLiteral("slideMaster"),
                          QStringLiteral("slideMasters/slideMaster1.xml")) +
                     link(QStringLiteral("rId2"), QStringLiteral("theme"), QStringLiteral("theme/theme1.xml")) +
                     slideLinks)));
        // clrMap ties the slide's colour names to the theme's: bg1 to lt1 and tx1 to dk1, which
        // theme() makes white and black. Master and layout ids share one range and must differ,
        // hence 2147483648 for the master and 2147483649 here.
        parts_.insert(
            QStringLiteral("ppt/slideMasters/slideMaster1.xml"),
            xml(QStringLiteral("<p:sldMaster %1>%2<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" "
                               "accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" "
                               "accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
                               "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/></p:sldLayoutIdLst>"
                               "</p:sldMaster>")
                    .arg(namespaces, tree(masterShapes_))));
        parts_.insert(
            QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
            xml(rels(link(QStringLiteral("rId1"), QStringLiteral("slideLayout"),
                          QStringLiteral("../slideLayouts/slideLayout1.xml")) +
                     link(QStringLiteral("rId2"), QStringLiteral("theme"), QStringLiteral("../theme/theme1.xml")))));
        parts_.insert(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"),
                      xml(QStringLiteral("<p:sldLayout %1>%2<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"
                                         "</p:sldLayout>")
                              .arg(namespaces, tree(QString()))));
        // Master and layout have to point at each other: the master lists its layouts, and a
        // layout finds its master through this link.
        parts_.insert(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"),
                      xml(rels(link(QStringLiteral("rId1"), QStringLiteral("slideMaster"),
                                    QStringLiteral("../slideMasters/slideMaster1.xml")))));
        parts_.insert(QStringLiteral("ppt/theme/theme1.xml"), xml(theme()));
    }

    static QString theme() {
        QString colours;
        const char* names[] = {"dk1",     "lt1",     "dk2",     "lt2",     "accent1", "accent2",
                               "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
        // Only lt1 is white; the other eleven colours are black. The comparison is between
        // pointers, which works because `name` is copied from the same array.
        for (const char* name : names)
            colours += QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>")
                           .arg(QLatin1String(name), QLatin1String(name == names[1] ? "FFFFFF" : "000000"));
        const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
        const QString line = QStringLiteral("<a:ln w=\"9525\">%1</a:ln>").arg(fill);
        const QString effect = QStringLiteral("<a:effectStyle><a:effectLst/></a:effectStyle>");
        // Each style list gets three equal entries, the fewest the schema allows. phClr stands for
        // the colour that the shape using the style brings with it.
        return QStringLiteral(
                   "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                   "name=\"Plain\"><a:themeElements><a:clrScheme name=\"Plain\">%1</a:clrScheme>"
                   "<a:fontScheme name=\"Plain\"><a:majorFont><a:latin typeface=\"DejaVu Sans\"/>"
                   "<a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont><a:minorFont>"
                   "<a:latin typeface=\"DejaVu Sans\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>"
                   "</a:minorFont></a:fontScheme><a:fmtScheme name=\"Plain\"><a:fillStyleLst>%2%2%2"
                   "</a:fillStyleLst><a:lnStyleLst>%3%3%3</a:lnStyleLst><a:effectStyleLst>%4%4%4"
                   "</a:effectStyleLst><a:bgFillStyleLst>%2%2%2</a:bgFillStyleLst></a:fmtScheme>"
                   "</a:themeElements></a:theme>")
            .arg(colours, fill, line, effect);
    }

    qint64 cx_;
    qint64 cy_;
    QList<Slide> slides_;
    // Keyed by path inside the package, without a leading slash; holds the generated parts and the
    // media.
    QMap<QString, QByteArray> parts_;
    QString masterShapes_;
    // False whenever a slide or master shape was added since the last complete().
    bool completed_ = false;
};
