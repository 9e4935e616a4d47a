/*
 * Draws small decks with PptxBuilder, runs each through the fixture's build and checks which
 * shapes land on which page. A build yields the page count and one plan per slide, and the plan
 * tells where the base page and the layers are. The fixture then reads the written pages back by
 * part name. Those readers take no deck, so they answer for the latest build and must be called
 * after it. A group of layers costs two neighbouring pages, black then white, which is where the
 * expected page numbers come from.
 */
#include "DeckBuildFixture.h"

using Effect = PptxBuilder::Effect;

namespace {

// Boxes are fractions of the slide. Columns start 0.15 apart and are 0.1 wide, so neighbours keep
// a gap of 0.05: at(1) runs from 0.2 to 0.3 across and at(2) starts at 0.35.
QRectF at(int column, double top = 0.1) {
    return QRectF(0.05 + 0.15 * column, top, 0.1, 0.1);
}

// The margin a layer's box gets on each side, without the clipping at the slide's edge, so it
// suits boxes well inside the slide. at(1) becomes 0.196 to 0.304 across and 0.094 to 0.206 down,
// which still does not touch the grown boxes of the next columns.
QRectF grown(QRectF box) {
    return box.adjusted(-0.004, -0.006, 0.004, 0.006);
}

QString show(int target) {
    return PptxBuilder::effect(Effect{.target = target});
}

}  // namespace

// How slides become pages: layers lifted onto black and white pages in
// groups that do not overlap, wiped WordArt taken out as captions, the base
// page, and the limit on pages.
class DeckLayersTest : public QObject {
    Q_OBJECT
    DeckBuildFixture fixture;

    // A square deck whose first slide has a jump, so that it is interactive.
    static PptxBuilder deck() {
        // A deck with neither a jump nor a trigger yields no build, so the plain-slide test below
        // needs this link to get a result it can look at.
        PptxBuilder deck(10000, 10000);
        deck.slide({deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide"))});
        return deck;
    }

  private slots:
    void initTestCase() { fixture.isolate(); }

    void aSlideWithoutAnimationIsOnePage() {
        PptxBuilder plain = deck();
        const auto built = fixture.build(plain);
        QVERIFY(built);
        QCOMPARE(built->pages, 1);
        QVERIFY(built->plans[0].layers.isEmpty());
        QCOMPARE(fixture.shapeIds(fixture.pageParts()[0]), QStringList{"2"});
    }

    void theTopMostAnimatedShapeIsOneGroup() {
        // The jump slide takes page 0. The second slide takes base page 1, then black page 2 and
        // white page 3 for its one group, which makes four pages.
        PptxBuilder layered = deck();
        layered.slide({layered.shape(2, at(0)), layered.shape(3, at(1))},
                      PptxBuilder::timing({PptxBuilder::trigger(2, {show(3)})}));
        const auto built = fixture.build(layered);
        QVERIFY(built);
        QCOMPARE(built->pages, 4);
        const SlidePlan& plan = built->plans[1];
        QCOMPARE(plan.base, 1);
        // The box is the grown one. Growing is even on opposite sides, so the centre is still that
        // of the shape as drawn. The last value is the black page.
        QCOMPARE(plan.layers, (QList<SlideLayer>{{"3", grown(at(1)), at(1).center(), 2}}));
        const QStringList pages = fixture.pageParts();
        // Shape 3 has left the base page and stands alone on both pages of its group.
        QCOMPARE(fixture.shapeIds(pages[1]), QStringList{"2"});
        QCOMPARE(fixture.shapeIds(pages[2]), QStringList{"3"});
        QCOMPARE(fixture.shapeIds(pages[3]), QStringList{"3"});
    }

    void overlappingLayersTakeGroupsOfTheirOwn() {
        PptxBuilder layered(10000, 10000);
        // Spans 0.25 to 0.35 across and 0.15 to 0.25 down, so it covers a corner of at(1), which
        // ends at 0.3 and 0.2.
        const QRectF overlapping = at(1).translated(0.05, 0.05);
        layered.slide({layered.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide")), layered.shape(3, at(1)),
                       layered.shape(4, overlapping), layered.shape(5, at(3))},
                      PptxBuilder::timing({PptxBuilder::trigger(2, {show(3), show(4), show(5)})}));
        const auto built = fixture.build(layered);
        QVERIFY(built);
        QCOMPARE(built->pages, 5);
        const QList<SlideLayer> layers = built->plans[0].layers;
        QCOMPARE(layers.size(), 3);
        // Groups are filled first fit. Shape 3 opens the first group on pages 1 and 2, shape 4
        // overlaps it and opens a second on pages 3 and 4, and shape 5 touches nothing in the
        // first group and joins it there.
        QCOMPARE(layers[0].black, 1);
        QCOMPARE(layers[1].black, 3);
        QCOMPARE(layers[2].black, 1);
        const QStringList pages = fixture.pageParts();
        QCOMPARE(fixture.shapeIds(pages[1]), (QStringList{"3", "5"}));
        QCOMPARE(fixture.shapeIds(pages[3]), QStringList{"4"});
        QCOMPARE(fixture.shapeIds(pages[0]), QStringList{"2"});
    }

    void shapesAboveTheFirstAnimatedOneAreLayersToo() {
        PptxBuilder layered(10000, 10000);
        const QByteArray png = SlideFixture::picture(Qt::yellow, QSize(16, 16), "PNG");
        // Stacking order decides: picture 3 lies below the animated shape 4 and stays on the base
        // page, while picture 5 lies above it and has to be lifted too, although no effect names
        // it. Left behind, it would end up underneath shape 4.
        layered.slide(
            {layered.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide")), layered.picture(3, at(1), png),
             layered.shape(4, at(2)), layered.picture(5, at(3), png), layered.shape(6, QRectF(1.2, 0.1, 0.1, 0.1))},
            PptxBuilder::timing({PptxBuilder::trigger(2, {show(4)})}),
            PptxBuilder::pictureLink(3) + PptxBuilder::pictureLink(5));
        const auto built = fixture.build(layered);
        QVERIFY(built);
        QStringList layerIds;
        for (const SlideLayer& layer : built->plans[0].layers) layerIds << layer.id;
        QCOMPARE(layerIds, (QStringList{"4", "5"}));
        const QStringList pages = fixture.pageParts();
        // Shape 6 is above the animated one as well, but it starts at 1.2, beyond the right edge.
        // It gets no layer and remains on the base page.
        QCOMPARE(fixture.shapeIds(pages[0]), (QStringList{"2", "3", "6"}));
        QCOMPARE(fixture.shapeIds(pages[1]), (QStringList{"4", "5"}));
        // Layer pages keep the slide's relationships: the picture still resolves.
        QVERIFY(fixture.listed().contains(pages[1].section(u'/', 0, -2) + "/_rels/" + pages[1].section(u'/', -1) +
                                          ".rels"));
    }

    void thePageLimit_data() {
        QTest::addColumn<int>("layers");
        QTest::addColumn<bool>("accepted");
        // The crowded slide needs one base page and two pages per layer, and the white slide one
        // more: 1 + 2 * 799 + 1 = 1600. With 800 layers the crowded slide alone needs 1601.
        QTest::newRow("1600 pages") << 799 << true;
        QTest::newRow("1601 pages") << 800 << false;
    }
    void thePageLimit() {
        QFETCH(int, layers);
        QFETCH(bool, accepted);
        PptxBuilder crowded(10000, 10000);
        QStringList shapes{crowded.shape(2, QRectF(0.9, 0.9, 0.05, 0.05))};
        QStringList effects;
        for (int i = 0; i < layers; ++i) {
            // The same box for each layer means that no two fit into one group, so every layer
            // costs a black and a white page.
            shapes << crowded.shape(3 + i, QRectF(0.1, 0.1, 0.5, 0.5));
            effects << show(3 + i);
        }
        crowded.slide(shapes, PptxBuilder::timing({PptxBuilder::trigger(2, effects)})).boxSlide(Qt::white);
        if (accepted) {
            const auto built = fixture.build(crowded);
            QVERIFY(built);
            QCOMPARE(built->pages, 1600);
            QCOMPARE(built->plans[1].base, 1599);
            // The last of 799 layers is in group 798, counted from 0: 1 + 2 * 798 = 1597, with its
            // white page at 1598 and the next slide's base at 1599.
            QCOMPARE(built->plans[0].layers.last().black, 1597);
        } else {
            QCOMPARE(fixture.failure(crowded), QStringLiteral("互动图层过多，请将这份 PPT 分成几份使用。"));
            // A refusal must come before anything is written: no package and an empty list of
            // parts.
            QVERIFY(!QFileInfo::exists(fixture.destination()));
            QVERIFY(fixture.listed().isEmpty());
        }
    }

    void wipedWordArtBecomesACaption_data() {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("caption");
        QTest::newRow("upright group") << QString() << true;
        QTest::newRow("turned group") << "rot=\"5400000\"" << false;
        QTest::newRow("flipped group") << "flipH=\"1\"" << false;
    }
    void wipedWordArtBecomesACaption() {
        QFETCH(QString, attributes);
        QFETCH(bool, caption);
        PptxBuilder words(10000, 10000);
        // Spans 0.2 to 0.4 across and 0.15 to 0.25 down, with its centre at (0.3, 0.2).
        const QRectF cover(0.2, 0.15, 0.2, 0.1);
        // The group spans 4000 x 2000 EMU at (1000, 1000), its child frame the same size.
        words.slide({words.shape(2, at(0, 0.8), Qt::red, PptxBuilder::jumpLink("nextslide")),
                     words.group(10, QRectF(0.1, 0.1, 0.4, 0.2), QRectF(0, 0, 4000, 2000),
                                 {PptxBuilder::wordArt(11, QRectF(1000, 500, 2000, 1000), {"新婚", "快乐"}),
                                  PptxBuilder::wordArt(13, QRectF(3500, 1800, 400, 200), {"远处"})},
                                 attributes),
                     words.shape(12, cover, Qt::gray)},
                    PptxBuilder::timing({PptxBuilder::trigger(
                        10, {PptxBuilder::effect(Effect{
                                .presetClass = "exit", .target = 12, .presetId = "22", .filter = "wipe(down)"})})}));
        const auto built = fixture.build(words);
        QVERIFY(built);
        const QList<SlideCaption> expected =
            caption ? QList<SlideCaption>{{"12", cover, QStringLiteral("新婚快乐")}} : QList<SlideCaption>{};
        QCOMPARE(built->plans[0].captions, expected);
        const pugi::xml_document base = fixture.member(fixture.pageParts()[0]);
        // Caption text is taken off the base page, or it would show twice. Without a caption
        // nothing may be removed.
        QStringList texts = Element::textValues(RasterSlides::elements(base, "t"));
        QCOMPARE(texts, caption ? QStringList{"远处"} : (QStringList{"新婚", "快乐", "远处"}));
        // The cover is a layer; the group below it stays on the base page.
        QCOMPARE(fixture.shapeIds(fixture.pageParts()[0]), (QStringList{"2", "10"}));
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(DeckLayersTest)
#include "tst_deck_layers.moc"
