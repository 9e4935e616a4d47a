/*
 * Rewrites whole decks and inspects the resulting package member by member. Most tests start from
 * threeSlides(), whose five pages are known in advance, then break or remove one part and check
 * the outcome. A successful build is read back through the fixture, and a refused one is judged by
 * its message and by what it left on disk. All tests share the fixture, so whatever is needed from
 * one build has to be read before the next one starts.
 */
#include "DeckBuildFixture.h"

#include <QRegularExpression>

using Effect = PptxBuilder::Effect;

namespace {

QRectF at(int column) {
    return QRectF(0.05 + 0.15 * column, 0.1, 0.1, 0.1);
}

// Three slides: a jump on the first, a trigger lifting one shape on the
// hidden second, a plain third.
PptxBuilder threeSlides() {
    // The pages come out as 0 for the first slide, 1 for the second slide's base, 2 and 3 for its
    // black and white layer, and 4 for the last slide. The hidden flag and the transition are
    // there to show that pages lose both.
    PptxBuilder deck(10000, 10000);
    deck.slide({deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide"))});
    deck.slide({deck.shape(2, at(0)), deck.shape(3, at(1))},
               PptxBuilder::timing({PptxBuilder::trigger(2, {PptxBuilder::effect(Effect{.target = 3})})}), {}, true,
               PptxBuilder::transition());
    deck.boxSlide(Qt::blue);
    return deck;
}

QStringList members(const QString& package) {
    QProcess unzip;
    // The -Z1 option makes unzip print bare member names, one per line. If it cannot run or takes
    // longer than 30 seconds the list may be empty, which the caller notices because it also asks
    // for certain names.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), package});
    unzip.waitForFinished(30000);
    return QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace

// The rewritten package, read back: one new slide part per page in page
// order, and refusals that leave nothing usable behind.
class DeckRewriteTest : public QObject {
    Q_OBJECT
    DeckBuildFixture fixture;

  private slots:
    void initTestCase() { fixture.isolate(); }

    void threeSlidesBecomeFivePages() {
        PptxBuilder deck = threeSlides();
        const auto built = fixture.build(deck);
        QVERIFY(built);
        QCOMPARE(built->pages, 5);
        QCOMPARE(built->plans.size(), 3);
        // Bases are not slide numbers: the two layer pages of the second slide push the third
        // slide's base from 2 to 4.
        QCOMPARE(built->plans[0].base, 0);
        QCOMPARE(built->plans[1].base, 1);
        QCOMPARE(built->plans[2].base, 4);
        QCOMPARE(built->plans[1].layers.value(0).black, 2);

        const pugi::xml_document presentation = fixture.member(QStringLiteral("ppt/presentation.xml"));
        QStringList ids;
        for (const pugi::xml_node& entry : RasterSlides::elements(presentation, "sldId"))
            ids << QString::fromUtf8(entry.attribute("id").value());
        // Slide ids are numbered afresh in page order from 256, the lowest value the format
        // allows.
        QCOMPARE(ids, (QStringList{"256", "257", "258", "259", "260"}));

        const QStringList pages = fixture.pageParts();
        // The part name ends in an upper-case UUID with its dashes but without braces.
        const QRegularExpression name(
            QStringLiteral("^ppt/slides/talvik-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.xml$"));
        for (const QString& page : pages) QVERIFY2(name.match(page).hasMatch(), qPrintable(page));
        const pugi::xml_document links = fixture.member(QStringLiteral("ppt/_rels/presentation.xml.rels"));
        // The relationship id carries 32 hex digits without dashes. An XML id may not begin with a
        // digit, so the letters in front are needed.
        for (const pugi::xml_node& entry : RasterSlides::elements(presentation, "sldId"))
            QVERIFY(QString::fromUtf8(entry.attribute("r:id").value())
                        .contains(QRegularExpression(QStringLiteral("^talvikslide[0-9A-F]{32}$"))));
        const pugi::xml_document types = fixture.member(QStringLiteral("\\[Content_Types\\].xml"));
        QStringList overrides;
        for (const pugi::xml_node& entry : RasterSlides::elements(types, "Override"))
            overrides << QString::fromUtf8(entry.attribute("PartName").value());
        // Content types name parts from the package root, hence the slash in front. A page without
        // its override would not be recognised as a slide.
        for (const QString& page : pages) QVERIFY(overrides.contains(u'/' + page));

        QCOMPARE(fixture.shapeIds(pages[1]), QStringList{"2"});
        QCOMPARE(fixture.shapeIds(pages[2]), QStringList{"3"});
        for (int k = 0; k < pages.size(); ++k) {
            const pugi::xml_document page = fixture.member(pages[k]);
            const pugi::xml_node root = page.document_element();
            // Pages 1 to 3 come from a hidden slide and must still be shown, or the export would
            // leave them out.
            QCOMPARE(root.attribute("show").value(), "1");
            // The page sequence replaces the slide's own animation, so neither element may survive
            // on any page.
            QVERIFY(!Element::child(root, "timing") && !Element::child(root, "transition"));
            // Pages 2 and 3 are the black and the white page of the one group.
            const bool layer = k == 2 || k == 3;
            // A layer page hides the master's shapes, which would otherwise be lifted along with
            // the layer. On other pages a missing attribute reads as an empty text, which is not
            // "0" either.
            QCOMPARE(std::string_view(root.attribute("showMasterSp").value()) == "0", layer);
            // The background has to be the first child of cSld, as the schema fixes the order of
            // its children.
            const pugi::xml_node first = Element::nodes(Element::child(root, "cSld")).value(0);
            QCOMPARE(Element::localName(first.name()) == "bg", layer);
            if (layer)
                QCOMPARE(RasterSlides::attr(RasterSlides::elements(first, "srgbClr").value(0), "val"),
                         QString(k == 2 ? "000000" : "FFFFFF"));
        }
        // Replaced in place: every member once.
        const QStringList all = members(fixture.destination());
        // Zip allows two members of one name, so a changed part that was added instead of replaced
        // would show up here as a list longer than its set.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
        // The source slide's part remains in the package next to the new pages.
        QVERIFY(all.contains("[Content_Types].xml") && all.contains("ppt/slides/slide2.xml"));
        // The three parts that refer to the pages are listed last, after the pages themselves.
        QCOMPARE(fixture.listed().mid(fixture.listed().size() - 3),
                 (QStringList{"[Content_Types].xml", "ppt/presentation.xml", "ppt/_rels/presentation.xml.rels"}));
    }

    void aJumpOnlyDeckKeepsOnePagePerSlide() {
        PptxBuilder deck(10000, 10000);
        // The link is on the middle slide and leads backwards. It makes the deck interactive but
        // adds no layers, so page and slide numbers agree.
        deck.boxSlide(Qt::red).slide({deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("firstslide"))});
        deck.boxSlide(Qt::blue);
        const auto built = fixture.build(deck);
        QVERIFY(built);
        QCOMPARE(built->pages, 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(built->plans[i].base, i);
        QCOMPARE(fixture.pageParts().size(), 3);
    }

    void aDeckWithoutButtonsWritesNothing() {
        PptxBuilder deck(10000, 10000);
        deck.boxSlide(Qt::red).boxSlide(Qt::blue);
        QVERIFY(!fixture.build(deck));
        QVERIFY(!QFileInfo::exists(fixture.destination()));
        // The builder gives up before it even lists parts, so there is no list file at all.
        QVERIFY(!QFileInfo::exists(QDir(fixture.folder).filePath("parts.txt")));
    }

    void aSlideWithoutRelationshipsGivesPagesWithout() {
        PptxBuilder deck = threeSlides();
        // Takes away the relationships of the slide that gives pages 1 to 3: the base and both
        // layer pages.
        deck.remove("ppt/slides/_rels/slide2.xml.rels");
        const auto built = fixture.build(deck);
        QVERIFY(built);
        const QStringList pages = fixture.pageParts();
        const QStringList listed = fixture.listed();
        auto relationshipsOf = [](const QString& page) {
            return page.section(u'/', 0, -2) + "/_rels/" + page.section(u'/', -1) + ".rels";
        };
        QVERIFY(listed.contains(relationshipsOf(pages[0])));
        // A missing relationships part is not an error, but no page may then list one, since zip
        // would be asked for a file that does not exist.
        for (int k = 1; k <= 3; ++k) QVERIFY(!listed.contains(relationshipsOf(pages[k])));
        QVERIFY(listed.contains(relationshipsOf(pages[4])));
    }

    void slideFoldersThatLeaveThePartsFolderAreRefused_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        // Read line by line, this folder would yield a second name, /etc/slide1.xml, which lies
        // outside the parts folder.
        QTest::newRow("line feed") << "ppt/slides\n/etc"
                                   << "无效的幻灯片路径";
        QTest::newRow("dot dot in a name") << "ppt/sl..ides"
                                           << "无效的幻灯片资源";
    }
    void slideFoldersThatLeaveThePartsFolderAreRefused() {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        PptxBuilder deck = threeSlides();
        // Copied before the removal, because the same bytes are put back under the new folder.
        const QByteArray slide = deck.part("ppt/slides/slide1.xml");
        deck.remove("ppt/slides/slide1.xml");
        deck.part(folder + "/slide1.xml") = slide;
        deck.part(folder + "/_rels/slide1.xml.rels") = deck.part("ppt/slides/_rels/slide1.xml.rels");
        // Targets are relative to ppt/, so the first four characters go: "ppt/sl..ides" becomes
        // "sl..ides". The line feed is written as a character reference because XML parsers turn a
        // raw one in an attribute into a space, and the case would no longer be tested.
        QString target = QString(folder).mid(4).replace(u'\n', QStringLiteral("&#10;"));
        deck.replace("ppt/_rels/presentation.xml.rels", "Target=\"slides/slide1.xml\"",
                     "Target=\"" + target + "/slide1.xml\"");
        // The two rows fail with different messages: the line feed as a bad slide path, the two
        // dots as a bad resource.
        QCOMPARE(fixture.failure(deck), message);
        QVERIFY(!QFileInfo::exists(fixture.destination()));
        QVERIFY(fixture.listed().isEmpty());
    }

    void twoBuildsNameTheirPartsAnew() {
        // Gathers the five part names and the five relationship ids of the latest build, ten in
        // all. It has to run once between the builds, as the second replaces what it reads.
        auto names = [this] {
            QStringList all = fixture.pageParts();
            const pugi::xml_document presentation = fixture.member(QStringLiteral("ppt/presentation.xml"));
            for (const pugi::xml_node& entry : RasterSlides::elements(presentation, "sldId"))
                all << QString::fromUtf8(entry.attribute("r:id").value());
            return all;
        };
        PptxBuilder deck = threeSlides();
        QVERIFY(fixture.build(deck));
        const QStringList first = names();
        QVERIFY(fixture.build(deck));
        const QStringList second = names();
        QCOMPARE(second.size(), 10);
        for (const QString& name : second) QVERIFY(!first.contains(name));
    }

    void aFailingZipGivesTheSentence_data() {
        QTest::addColumn<QString>("body");
        QTest::newRow("exit 12") << "exit 12";
        // Starts a child that outlives the time limit and notes its process id beside the script,
        // $0 being the script's own path. The wait keeps the script hanging with it.
        QTest::newRow("hung with a child") << "sleep 60 & echo $! > \"$0.child\"; wait";
    }
    void aFailingZipGivesTheSentence() {
        QFETCH(QString, body);
        SlideTools tools;
        // The row's name goes into the script's name without its spaces, so each row gets a script
        // of its own.
        tools.zip = fixture.script(QStringLiteral("zip%1").arg(QTest::currentDataTag()).remove(u' '), body);
        // One second is far less than the child's 60, so the second row is bound to run into the
        // limit.
        tools.zipSeconds = 1;
        PptxBuilder deck = threeSlides();
        QCOMPARE(fixture.failure(deck, tools), QStringLiteral("未能准备互动 PPT 图层。"));
        QFile child(tools.zip + ".child");
        if (body.contains("sleep")) {
            QVERIFY(child.open(QIODevice::ReadOnly));
            // Ending the script alone would leave its child running, so the time limit has to
            // reach the child too.
            QVERIFY(!SlideFixture::alive(child.readAll().trimmed().toLongLong()));
        }
    }

    void malformedContentTypesThrowInChinese() {
        PptxBuilder deck = threeSlides();
        // The end tag no longer matches its start tag, so the part does not parse. The failure
        // must come out as the builder's own sentence and not as a parser message.
        deck.replace("[Content_Types].xml", "</Types>", "</Type>");
        QCOMPARE(fixture.failure(deck), QStringLiteral("无效的幻灯片资源"));
    }
};

QTEST_GUILESS_MAIN(DeckRewriteTest)
#include "tst_deck_rewrite.moc"
