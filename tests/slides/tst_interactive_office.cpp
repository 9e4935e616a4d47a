/*
 * Builds small decks with PptxBuilder, has InteractiveDeck::prepare convert them through the
 * installed LibreOffice, and checks the returned page plan against the PDF. A slide takes one base
 * page; a slide whose triggers animate shapes adds a black and a white page for each group of
 * layers, and layers that overlap go to different groups. Comparing the same pixel on such a pair
 * tells opaque, half transparent and empty spots apart. The first test measures colours, the
 * second counts pages for a wider mix of shapes and effects.
 */
#include "PptxBuilder.h"
#include "SlideFixture.h"
#include "slides/InteractiveDeck.h"
#include "slides/Slides.h"

#include <QPdfDocument>

using Effect = PptxBuilder::Effect;

namespace {

// The boxes are fractions of the page and no two overlap, so each centre shows one shape and the
// two layers can share a group.
const QRectF jumpBox(0.05, 0.1, 0.1, 0.1);
const QRectF triggerBox(0.05, 0.7, 0.1, 0.1);
const QRectF layerBox(0.5, 0.3, 0.3, 0.3);
const QRectF halfBox(0.1, 0.3, 0.2, 0.2);
const QRectF masterBox(0.88, 0.05, 0.08, 0.1);
const QColor layerColour(20, 180, 40);
const QColor halfColour(31, 191, 31);

// Sets the target alone; the other fields of Effect keep their defaults.
QString show(int target) {
    return PptxBuilder::effect(Effect{.target = target});
}

}  // namespace

// Interactive decks through the real LibreOffice: the art PDF has the
// builder's pages, and layer pages show their shapes on black and white.
class InteractiveOfficeTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;

    // Compares channel by channel and ignores alpha; a difference of exactly `levels` still
    // passes.
    static bool near(QColor a, QColor b, int levels) {
        return std::abs(a.red() - b.red()) <= levels && std::abs(a.green() - b.green()) <= levels &&
               std::abs(a.blue() - b.blue()) <= levels;
    }
    // Takes fractions from 0 up to but not including 1: at 1.0 the index would equal the width or
    // height and fall outside the image.
    static QColor at(const QImage& page, QPointF where) {
        return page.pixelColor(int(where.x() * page.width()), int(where.y() * page.height()));
    }

  private slots:
    void initTestCase() {
        fixture.isolate();
        // A skip in initTestCase skips the whole class, so the tests can count on soffice being
        // found.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) QSKIP("LibreOffice is not installed");
    }

    // Runs after each test function, so a conversion that leaves its work folder behind fails the
    // test that caused it.
    void cleanup() { QCOMPARE(fixture.workFolders(), QStringList()); }

    // The first slide gives one page, the second a base page and one black and white pair, the
    // third one page: 1 + (1 + 2) + 1 = 5.
    void threeSlidesGiveFivePages() {
        PptxBuilder deck;
        deck.masterShape(deck.shape(90, masterBox, Qt::yellow));
        deck.slide({deck.shape(2, jumpBox, Qt::red, PptxBuilder::jumpLink("nextslide"))});
        deck.slide({deck.shape(2, triggerBox, Qt::blue), deck.shape(3, layerBox, layerColour),
                    deck.shape(4, halfBox, halfColour, {}, 0, 50000)},
                   PptxBuilder::timing({PptxBuilder::trigger(2, {show(3), show(4)})}), {}, true);
        deck.boxSlide(Qt::blue, QRectF(0.4, 0.4, 0.2, 0.2));
        const QString file = fixture.path(QStringLiteral("three.pptx"));
        QVERIFY(deck.write(file));

        const PreparedSlides prepared = InteractiveDeck::prepare(QUrl::fromLocalFile(file));
        // Ends the test when there is no plan, before the next lines dereference it.
        QVERIFY(prepared.pages);
        QCOMPARE(prepared.pages->size(), 3);
        QCOMPARE(prepared.pages->at(1).layers.size(), 2);
        QPdfDocument pdf;
        QCOMPARE(pdf.load(prepared.pdf.toLocalFile()), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), 5);
        QList<QImage> pages;
        for (int k = 0; k < 5; ++k) pages << Slides::page(pdf, k)->scaledToWidth(1920);

        // This point lies in none of the boxes, so a layer page shows its bare backdrop there.
        const QPointF outside(0.4, 0.85);
        QVERIFY(near(at(pages[2], outside), Qt::black, 2));
        QVERIFY(near(at(pages[3], outside), Qt::white, 2));
        QVERIFY(near(at(pages[2], layerBox.center()), layerColour, 16));
        // An opaque shape hides the backdrop, so the two pages must agree exactly here.
        QCOMPARE(at(pages[2], layerBox.center()), at(pages[3], layerBox.center()));
        // Half of (31, 191, 31) over black is about (15, 95, 15); over white it is (31 + 255) / 2
        // = 143 and (191 + 255) / 2 = 223.
        QVERIFY2(near(at(pages[2], halfBox.center()), QColor(15, 95, 15), 2),
                 qPrintable(at(pages[2], halfBox.center()).name()));
        QVERIFY2(near(at(pages[3], halfBox.center()), QColor(143, 223, 143), 2),
                 qPrintable(at(pages[3], halfBox.center()).name()));

        // Master shapes belong on base pages only; on a layer page they would pass for part of a
        // layer.
        for (int k : {0, 1, 4})
            QVERIFY2(near(at(pages[k], masterBox.center()), Qt::yellow, 16), qPrintable(QString::number(k)));
        QVERIFY(near(at(pages[2], masterBox.center()), Qt::black, 2));
        QVERIFY(near(at(pages[3], masterBox.center()), Qt::white, 2));

        // The hidden slide's base page: its trigger, and the background where the layers were.
        QVERIFY(near(at(pages[1], triggerBox.center()), Qt::blue, 16));
        QVERIFY(near(at(pages[1], layerBox.center()), Qt::white, 2));
        QVERIFY(near(at(pages[1], halfBox.center()), Qt::white, 2));
        QVERIFY(near(at(pages[0], jumpBox.center()), Qt::red, 16));
        QVERIFY(near(at(pages[4], QPointF(0.5, 0.5)), Qt::blue, 16));
    }

    void everyTriggerFixtureConvertsToTheBuildersPages() {
        PptxBuilder deck;
        const QByteArray png = SlideFixture::picture(Qt::magenta, QSize(32, 32), "PNG");
        QStringList second{deck.shape(2, triggerBox, Qt::blue)};
        QStringList effects;
        for (int i = 0; i < 6; ++i) {
            // Each shape is 0.3 wide and starts 0.02 after the last, so all six overlap one
            // another and none can share a group.
            second << deck.shape(20 + i, QRectF(0.3 + 0.02 * i, 0.3, 0.3, 0.3), QColor::fromHsv(i * 50, 200, 220));
            effects << show(20 + i);
        }
        // The picture starts at 0.8, while the last shape ends at 0.4 + 0.3 = 0.7.
        second << deck.picture(30, QRectF(0.8, 0.7, 0.1, 0.1), png);
        // The effect here is in the main sequence, not on a trigger, and adds no layer pages: the
        // next slide's base is 1.
        deck.slide({deck.shape(2, jumpBox, Qt::red, PptxBuilder::slideLink("rIdJump")),
                    deck.textLinkShape(3, QRectF(0.2, 0.1, 0.2, 0.1), PptxBuilder::jumpLink("nextslide")),
                    deck.graphicFrame(4, QRectF(0.5, 0.05, 0.3, 0.1)), PptxBuilder::placeholder(5)},
                   PptxBuilder::timing({PptxBuilder::mainSequence({show(2)})}),
                   PptxBuilder::slideRelationship("rIdJump", 3));
        deck.slide(second, PptxBuilder::timing({PptxBuilder::trigger(2, effects)}), PptxBuilder::pictureLink(30), false,
                   PptxBuilder::transition());
        deck.slide(
            {deck.shape(2, triggerBox, Qt::blue),
             deck.group(10, QRectF(0.1, 0.1, 0.4, 0.2), QRectF(0, 0, 4876800, 1371600),
                        {PptxBuilder::wordArt(11, QRectF(1000000, 300000, 2000000, 600000), {"新婚", "快乐"})}),
             deck.shape(12, QRectF(0.15, 0.1, 0.3, 0.2), Qt::gray, {}, 30)},
            PptxBuilder::timing({PptxBuilder::trigger(
                10, {PptxBuilder::effect(
                         Effect{.presetClass = "exit", .target = 12, .presetId = "22", .filter = "wipe(down)"}),
                     PptxBuilder::effect(Effect{
                         .presetClass = "path", .target = 2, .presetId = "42", .path = "M 0 0 L 0.2 -0.1 E"})})}));
        const QString file = fixture.path(QStringLiteral("fixtures.pptx"));
        QVERIFY(deck.write(file));
        const PreparedSlides prepared = InteractiveDeck::prepare(QUrl::fromLocalFile(file));
        QVERIFY(prepared.pages);
        QCOMPARE(prepared.pages->size(), 3);
        QCOMPARE(prepared.pages->at(2).captions.size(), 1);
        // Six overlapping shapes, the picture clear of them joining the first group.
        QCOMPARE(prepared.pages->at(1).base, 1);
        // One page for the first slide, one base page for the second and 6 groups of 2 pages put
        // the third slide's base at 14.
        QCOMPARE(prepared.pages->at(2).base, 1 + 1 + 12);
        QPdfDocument pdf;
        QCOMPARE(pdf.load(prepared.pdf.toLocalFile()), QPdfDocument::Error::None);
        QSet<int> groups;
        // Layers with the same black page form one group, so the size of the set is the number of
        // black and white pairs this slide adds.
        for (const SlideLayer& layer : prepared.pages->at(2).layers) groups.insert(layer.black);
        QCOMPARE(pdf.pageCount(), prepared.pages->at(2).base + 1 + 2 * int(groups.size()));
    }
};

QTEST_GUILESS_MAIN(InteractiveOfficeTest)
#include "tst_interactive_office.moc"
