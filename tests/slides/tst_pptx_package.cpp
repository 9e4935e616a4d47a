/*
 * Writes PPTX archives, some of them damaged, and checks how RasterSlides reads single members
 * through unzip, then how RasterSlides and Element search parsed XML. The reading tests go from
 * refused names through size limits and missing members to a hung unzip, and compare the sentence
 * of the failure, since that is what tells the cases apart. The XML tests need no archive: they
 * parse short literals and identify nodes by their "n" attribute. One deck made in initTestCase
 * serves several of the reading tests.
 */
#include "PptxBuilder.h"
#include "SlideFixture.h"
#include "base/ShowError.h"
#include "slides/RasterSlides.h"
#include "slides/XmlElements.h"

#include <QDirIterator>

namespace {


pugi::xml_document parsed(const char* text) {
    // Whitespace-only text is dropped by pugixml's default parsing; parse_ws_pcdata keeps it,
    // which listQueries relies on for its " " entry. Nodes point into the document, so the caller
    // must keep it alive while using them.
    pugi::xml_document document;
    document.load_string(text, pugi::parse_default | pugi::parse_ws_pcdata);
    return document;
}

QStringList names(const QList<pugi::xml_node>& nodes) {
    QStringList all;
    // A node without "n" adds an empty string, so the list keeps one entry for each node.
    for (const pugi::xml_node& node : nodes) all << QString::fromUtf8(node.attribute("n").value());
    return all;
}

// Processes whose command line names `text`.
int processesNaming(const QString& text) {
    int count = 0;
    QDirIterator entries(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QString pid = QFileInfo(entries.next()).fileName();
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // Entries of /proc that are not process ids convert to 0 and are skipped, as is a process
        // that ended before its command line could be opened.
        if (!pid.toLongLong() || !command.open(QIODevice::ReadOnly)) continue;
        // The arguments in cmdline are separated by zero bytes, so `text` has to lie within one
        // argument, as a path does. Life is checked after the read because the process may end in
        // between.
        if (command.readAll().contains(text.toUtf8()) && SlideFixture::alive(pid.toLongLong())) ++count;
    }
    return count;
}

}  // namespace

// Reading a PPTX one member at a time through unzip, and the XML helpers
// the deck readers use.
class PptxPackageTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;
    // Points at deck.pptx, written once before the tests; those that need other contents build an
    // archive of their own.
    QUrl deck;

  private slots:
    void initTestCase() {
        fixture.isolate();
        PptxBuilder builder;
        builder.boxSlide(Qt::red);
        const QString file = fixture.path(QStringLiteral("deck.pptx"));
        QVERIFY(builder.write(file));
        deck = QUrl::fromLocalFile(file);
    }

    // unzip takes member names as patterns, so wildcards and brackets are refused along with
    // rooted paths and "..", even where the ".." would lead back into ppt.
    void refusedNamesStartNothing_data() {
        QTest::addColumn<QString>("member");
        QTest::newRow("rooted") << "/ppt/presentation.xml";
        QTest::newRow("up") << "ppt/../ppt/presentation.xml";
        QTest::newRow("star") << "ppt/media/*.png";
        QTest::newRow("question") << "ppt/slide?.xml";
        QTest::newRow("bracket") << "[Content_Types].xml";
        QTest::newRow("class") << "ppt/slides/slide[12].xml";
    }
    void refusedNamesStartNothing() {
        QFETCH(QString, member);
        SlideTools tools;
        tools.unzip = fixture.script(QStringLiteral("counting-unzip"), QStringLiteral("exit 0"));
        QCOMPARE(failure([&] { RasterSlides::entry(deck, member, RasterSlides::xmlLimit, tools); }),
                 QStringLiteral("无效的幻灯片资源"));
        QVERIFY(fixture.arguments(QStringLiteral("counting-unzip")).isEmpty());
    }

    void readsMembers() {
        // With its brackets escaped the name is literal to unzip and accepted, while the bare form
        // is among the refused names.
        QVERIFY(RasterSlides::entry(deck, QStringLiteral("\\[Content_Types\\].xml"), RasterSlides::xmlLimit)
                    .contains("presentationml"));
        const pugi::xml_document presentation = RasterSlides::xml(deck, QStringLiteral("ppt/presentation.xml"));
        // The name is given without a prefix because elements are matched by local name.
        QCOMPARE(RasterSlides::elements(presentation, "sldId").size(), 1);
        QCOMPARE(RasterSlides::slideCount(deck), 1);
    }

    void limitIsInclusive() {
        PptxBuilder builder;
        builder.boxSlide(Qt::red);
        // One member has exactly the limit and must come back whole; the other is a single byte
        // longer and must be refused.
        builder.part(QStringLiteral("ppt/exact.bin")) = QByteArray(RasterSlides::xmlLimit, 'x');
        builder.part(QStringLiteral("ppt/over.bin")) = QByteArray(RasterSlides::xmlLimit + 1, 'x');
        const QString file = fixture.path(QStringLiteral("sizes.pptx"));
        QVERIFY(builder.write(file));
        const QUrl sizes = QUrl::fromLocalFile(file);
        QCOMPARE(RasterSlides::entry(sizes, QStringLiteral("ppt/exact.bin"), RasterSlides::xmlLimit).size(),
                 RasterSlides::xmlLimit);
        QCOMPARE(failure([&] { RasterSlides::entry(sizes, QStringLiteral("ppt/over.bin"), RasterSlides::xmlLimit); }),
                 QStringLiteral("资源过大"));
    }

    void zeroBombStopsUnzip() {
        const QString zeros = fixture.path(QStringLiteral("bomb/ppt/zeros.bin"));
        QDir().mkpath(QFileInfo(zeros).path());
        // Opening the file creates it empty, which resize needs; the two QFile objects are
        // temporary and share only the path.
        QVERIFY(QFile(zeros).open(QIODevice::WriteOnly));
        QVERIFY(QFile(zeros).resize(200LL * 1024 * 1024));  // sparse: nothing written to disk
        QProcess zip;
        zip.setWorkingDirectory(fixture.path(QStringLiteral("bomb")));
        zip.start(QStringLiteral("zip"),
                  {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("../bomb.pptx"), QStringLiteral("ppt")});
        QVERIFY(zip.waitForFinished(120000) && zip.exitCode() == 0);
        // Only the archive is needed from here on.
        QFile::remove(zeros);
        const QString bomb = fixture.path(QStringLiteral("bomb.pptx"));
        // Zeros compress so well that the archive's own size gives no hint of the 200 MiB inside,
        // so the limit has to act on the unpacked bytes.
        QVERIFY(QFileInfo(bomb).size() < 1024 * 1024);

        QElapsedTimer timer;
        timer.start();
        QCOMPARE(failure([&] {
                     RasterSlides::entry(QUrl::fromLocalFile(bomb), QStringLiteral("ppt/zeros.bin"),
                                         RasterSlides::xmlLimit);
                 }),
                 QStringLiteral("资源过大"));
        // The refusal should come as soon as the limit is passed, without waiting for the rest of
        // the member.
        QVERIFY2(timer.elapsed() < 10000, "unzip was stopped, not drained");
        // The archive's path is in unzip's command line, so a count of 0 means that no unzip is
        // still at work on it.
        QCOMPARE(processesNaming(bomb), 0);
    }

    // An absent member, an empty one, a cut archive and an encrypted member all end in the same
    // sentence, so callers cannot tell them apart by it.
    void missingMembers_data() {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("member");
        QTest::newRow("absent") << "deck"
                                << "ppt/slides/slide9.xml";
        QTest::newRow("empty") << "deck"
                               << "ppt/empty.xml";
        QTest::newRow("truncated") << "truncated"
                                   << "ppt/presentation.xml";
        QTest::newRow("password") << "password"
                                  << "ppt/presentation.xml";
    }
    void missingMembers() {
        QFETCH(QString, archive);
        QFETCH(QString, member);
        PptxBuilder builder;
        builder.boxSlide(Qt::red);
        builder.part(QStringLiteral("ppt/empty.xml")) = QByteArray();
        // The two "deck" rows write over the file that `deck` points at. It stays a deck with one
        // red box and gains an empty part, so tests that run later can still read it.
        const QString file = fixture.path(archive + QStringLiteral(".pptx"));
        QVERIFY(builder.write(file));
        if (archive == QStringLiteral("truncated")) {
            // A ZIP keeps its directory at the end, so half the file has lost the list of its
            // members.
            QVERIFY(QFile(file).resize(QFileInfo(file).size() / 2));
        } else if (archive == QStringLiteral("password")) {
            // zip adds to an archive that already exists, so the builder's file goes first;
            // otherwise its unencrypted members would stay in.
            QFile::remove(file);
            const QString parts = fixture.path(QStringLiteral("secret"));
            fixture.write(QStringLiteral("secret/ppt/presentation.xml"), "<p:presentation/>");
            QProcess zip;
            zip.setWorkingDirectory(parts);
            // The member is then present under the right name but encrypted.
            zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), QStringLiteral("-P"), QStringLiteral("secret"),
                                              QStringLiteral("-r"), file, QStringLiteral("ppt")});
            QVERIFY(zip.waitForFinished(60000) && zip.exitCode() == 0);
        }
        QCOMPARE(failure([&] { RasterSlides::entry(QUrl::fromLocalFile(file), member, RasterSlides::xmlLimit); }),
                 QStringLiteral("缺少幻灯片资源"));
    }

    void hungUnzipIsStopped() {
        SlideTools tools;
        // The script waits for a sleep of 600 seconds, so an answer within 10 seconds can only
        // come from the limit of one second set below.
        tools.unzip = fixture.script(QStringLiteral("hung-unzip"), QStringLiteral("sleep 600 & wait"));
        tools.unzipSeconds = 1;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(failure([&] {
                     RasterSlides::entry(deck, QStringLiteral("ppt/presentation.xml"), RasterSlides::xmlLimit, tools);
                 }),
                 QStringLiteral("缺少幻灯片资源"));
        QVERIFY(timer.elapsed() < 10000);
        // The shell that runs the script has the script's path in its command line, which is what
        // the search finds.
        QCOMPARE(processesNaming(fixture.path(QStringLiteral("hung-unzip"))), 0);
    }

    // The same broken part is reported in two ways: xml fails with a sentence, while slideCount
    // returns no value.
    void malformedXmlIsInvalid() {
        PptxBuilder builder;
        builder.boxSlide(Qt::red);
        builder.part(QStringLiteral("ppt/presentation.xml")) = "<p:presentation><unclosed>";
        const QString file = fixture.path(QStringLiteral("malformed.pptx"));
        QVERIFY(builder.write(file));
        QCOMPARE(failure([&] { RasterSlides::xml(QUrl::fromLocalFile(file), QStringLiteral("ppt/presentation.xml")); }),
                 QStringLiteral("无效的幻灯片资源"));
        QCOMPARE(RasterSlides::slideCount(QUrl::fromLocalFile(file)), std::nullopt);
    }

    void entitiesAreNotExpanded() {
        const pugi::xml_document document =
            parsed("<!DOCTYPE t [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><t n=\"root\">&e;</t>");
        QVERIFY(!QString::fromUtf8(document.first_child().next_sibling().text().get()).contains("root:"));
    }

    void elementsAndDescendantsKeepDocumentOrder() {
        // The sample mixes plain names, two prefixes and an x inside a y, so a search that
        // compared full names or looked only at direct children would miss some.
        const pugi::xml_document document = parsed(
            "<p:x n=\"root\" xmlns:p=\"p\"><p:x n=\"A\"><x n=\"A1\"/><q:x n=\"A2\" xmlns:q=\"q\"/></p:x>"
            "<x n=\"B\"><x n=\"B1\"/><y><x n=\"B2\"/></y></x></p:x>");
        // Searching from the document includes the root element; descendants leaves out the node
        // it starts from. Both list a parent before its children and finish A before turning to B.
        QCOMPARE(names(RasterSlides::elements(document, "x")), QStringList({"root", "A", "A1", "A2", "B", "B1", "B2"}));
        const pugi::xml_node root = document.first_child();
        QCOMPARE(names(Element::descendants(root, "x")), QStringList({"A", "A1", "A2", "B", "B1", "B2"}));
        QCOMPARE(names(Element::descendants(root, "x")), names(RasterSlides::elements(root, "x")));
        const pugi::xml_document lone = parsed("<x n=\"self\"><y/></x>");
        QVERIFY(Element::descendants(lone.first_child(), "x").isEmpty());
        // Only the direct children A and B count here, not the nodes below them.
        QCOMPARE(Element::nodes(root).size(), 2);
        QCOMPARE(QString::fromUtf8(Element::child(root, "x").attribute("n").value()), QStringLiteral("A"));
    }

    // The prefix is ignored, so id and r:id both answer to "id" and the one written first wins. A
    // null node and a missing attribute both give no value instead of an empty string.
    void attributesByLocalName() {
        const pugi::xml_document plainFirst = parsed("<e id=\"5\" r:id=\"rId2\" xmlns:r=\"r\"/>");
        const pugi::xml_document prefixedFirst = parsed("<e r:id=\"rId2\" id=\"5\" xmlns:r=\"r\"/>");
        QCOMPARE(RasterSlides::attr(plainFirst.first_child(), "id"), QStringLiteral("5"));
        QCOMPARE(RasterSlides::attr(prefixedFirst.first_child(), "id"), QStringLiteral("rId2"));
        QCOMPARE(RasterSlides::attr(pugi::xml_node(), "id"), std::nullopt);
        QCOMPARE(RasterSlides::attr(plainFirst.first_child(), "name"), std::nullopt);
    }

    // An empty member means that no path is returned. Relative targets start from `base` and
    // rooted ones from the top of the package.
    void related_data() {
        QTest::addColumn<QString>("relationship");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("member");
        QTest::newRow("up") << "Target=\"../media/image4.png\""
                            << "ppt/slides"
                            << "ppt/media/image4.png";
        QTest::newRow("rooted") << "Target=\"/ppt/media/image5.jpeg\""
                                << "ppt/slides"
                                << "ppt/media/image5.jpeg";
        // From ppt/slides this leads to docProps/thumbnail.jpeg, which is outside ppt and
        // therefore refused.
        QTest::newRow("outside") << "Target=\"../../docProps/thumbnail.jpeg\""
                                 << "ppt/slides"
                                 << "";
        QTest::newRow("external") << "Target=\"media/a.png\" TargetMode=\"External\""
                                  << "ppt"
                                  << "";
        QTest::newRow("url") << "Target=\"http://127.0.0.1/a.png\""
                             << "ppt"
                             << "";
        // Single dots, doubled slashes and a trailing slash all drop out of the result.
        QTest::newRow("dots") << "Target=\"./slides//slide1.xml/\""
                              << "ppt"
                              << "ppt/slides/slide1.xml";
        // Steps above the top are dropped: from ppt the first ".." reaches the top, the other two
        // do nothing, and ppt/a.xml remains.
        QTest::newRow("above root") << "Target=\"../../../ppt/a.xml\""
                                    << "ppt"
                                    << "ppt/a.xml";
    }
    void related() {
        QFETCH(QString, relationship);
        QFETCH(QString, base);
        QFETCH(QString, member);
        // The first relationship is a decoy, so picking by position instead of by Id would give
        // other.xml.
        const QByteArray text =
            "<Relationships><Relationship Id=\"rId1\" Target=\"other.xml\"/><Relationship "
            "Id=\"rId7\" " +
            relationship.toUtf8() + "/></Relationships>";
        const pugi::xml_document links = parsed(text.constData());
        const std::optional<QString> found = RasterSlides::related(links, QStringLiteral("rId7"), base);
        QCOMPARE(found.value_or(QString()), member);
    }

    void relatedWithoutId() {
        const pugi::xml_document links = parsed(
            "<Relationships><Relationship Id=\"rId1\" Target=\"a.xml\"/><Relationship Target=\"b.xml\"/>"
            "</Relationships>");
        // Asking without an id finds the relationship that has no Id, here the second one, not
        // simply the first in the list. An id that matches nothing gives no value.
        QCOMPARE(RasterSlides::related(links, std::nullopt, QStringLiteral("ppt")), QStringLiteral("ppt/b.xml"));
        QCOMPARE(RasterSlides::related(links, QStringLiteral("rId9"), QStringLiteral("ppt")), std::nullopt);
    }

    void setReplacesOrAdds() {
        pugi::xml_document document = parsed("<e r:id=\"old\" xmlns:r=\"r\"/>");
        pugi::xml_node element = document.first_child();
        // The full name with its prefix is used here, unlike the lookup by local name in attr.
        Element::set(element, "r:id", QStringLiteral("new"));
        Element::set(element, "name", QStringLiteral("图"));
        QCOMPARE(QString::fromUtf8(element.attribute("r:id").value()), QStringLiteral("new"));
        QCOMPARE(QString::fromUtf8(element.attribute("name").value()), QStringLiteral("图"));
        int count = 0;
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) ++count;
        // The three are r:id, xmlns:r and name; a fourth would mean that r:id was added again and
        // not replaced.
        QCOMPARE(count, 3);
    }

    void listQueries() {
        const pugi::xml_document document = parsed(
            "<r><t> </t><t>二</t><t/><c dur=\"500\" evt=\"onBegin\"/><c dur=\"indefinite\" evt=\"onClick\" "
            "n=\"click\"/>"
            "<c dur=\"1.5x\"/><c/><c dur=\"2.5\" evt=\"onClick\"/></r>");
        const pugi::xml_node root = document.first_child();
        // The text of a single space is kept, while the empty t adds no entry.
        QCOMPARE(Element::textValues(Element::descendants(root, "t")), QStringList({" ", "二"}));
        // "indefinite", "1.5x" and a missing dur are left out, so the result can be shorter than
        // the list of nodes; the numbers are passed on unscaled.
        QCOMPARE(Element::durations(Element::descendants(root, "c")), QList<double>({500, 2.5}));
        // The first c has onBegin and is passed over; of the two with onClick the earlier one is
        // returned, which "n" confirms.
        QCOMPARE(QString::fromUtf8(Element::firstClick(Element::descendants(root, "c")).attribute("n").value()),
                 QStringLiteral("click"));
        // With no match the result is a null node, which tests as false.
        QVERIFY(!Element::firstClick(Element::descendants(root, "t")));
    }
};

QTEST_GUILESS_MAIN(PptxPackageTest)
#include "tst_pptx_package.moc"
