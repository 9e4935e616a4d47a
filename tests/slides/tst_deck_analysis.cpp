/*
 * Checks what deck analysis makes of small decks written on the spot. Each data row pairs a deck
 * with the plans it should give, and plans() builds the deck through the shared fixture and
 * compares the two field by field. Three outcomes are told apart: a build with plans, no result
 * for a deck that cannot be played interactively, and an error with a Chinese sentence for a deck
 * whose parts are missing or malformed. The small helpers at the top write decks and expected
 * plans in the same terms, so a shape's box in the deck and in the expectation come from one
 * function.
 */
#include "DeckBuildFixture.h"

using Effect = PptxBuilder::Effect;

// Lets a whole deck be a column of test data, stored by a row and read back with QFETCH.
Q_DECLARE_METATYPE(PptxBuilder)

namespace {

// A square slide of 10000 EMU a side, so that boxes are easy to read.
PptxBuilder square() {
    // Equal sides also mean that a box turned by 90 degrees swaps its width and height as
    // fractions without rescaling.
    return PptxBuilder(10000, 10000);
}

QRectF at(int column) {
    return QRectF(0.05 + 0.15 * column, 0.1, 0.1, 0.1);
}

// An expected plan. Its base picture stays at the default, as plans() does not compare it.
SlidePlan plan(QList<SlideButton> buttons, QSet<QString> hidden = {}, bool limited = false) {
    return SlidePlan{.buttons = std::move(buttons), .initiallyHidden = std::move(hidden), .limited = limited};
}

// An expected link button without actions. Pages count from 0, so a link to the third slide is
// written as page 2.
SlideButton jump(const QString& id, QRectF box, int page) {
    return SlideButton{.id = id, .box = box, .page = page};
}

// An expected button that starts effects. Its page keeps the default value, which plans() compares
// too, so a trigger that was also given a page to jump to would fail.
SlideButton trigger(const QString& id, QRectF box, QList<SlideAction> actions) {
    return SlideButton{.id = id, .box = box, .actions = std::move(actions)};
}

// Times are in seconds here but in milliseconds in the decks: a duration of "2000" with a delay of
// "500" is expected as 2 and 0.5.
SlideAction action(const QString& kind, const QString& target, double seconds, double delay = 0, double dx = 0,
                   double dy = 0) {
    return SlideAction{.kind = kind, .target = target, .seconds = seconds, .delay = delay, .dx = dx, .dy = dy};
}

// A slide with a jump on shape 2 and the trigger timing given, over shapes 2…n.
PptxBuilder triggerDeck(const QStringList& sequences, int shapes = 4) {
    PptxBuilder deck = square();
    // The link gives every such deck one working button, so a row can drop all its triggers and
    // still get a result. With a single slide there is no next one, which is why the rows expect
    // this button to lead to page 0.
    QStringList drawn{deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide"))};
    // Shape ids start at 2 and columns at 0, so shape 3 lies at at(1) and shape 4 at at(2); the
    // expected boxes rely on this.
    for (int id = 3; id <= shapes; ++id) drawn << deck.shape(id, at(id - 2), Qt::blue);
    deck.slide(drawn, PptxBuilder::timing(sequences));
    return deck;
}

}  // namespace

// What the analysis reads from a deck: its slides, every slide's buttons,
// the effects their clicks start, and what playback cannot reproduce.
class DeckAnalysisTest : public QObject {
    Q_OBJECT
    DeckBuildFixture fixture;

  private slots:
    // QtTest runs this once before the other tests, so the isolation is in place before any deck
    // is built.
    void initTestCase() { fixture.isolate(); }

    void plans_data() {
        QTest::addColumn<PptxBuilder>("deck");
        QTest::addColumn<int>("count");                  // -1: no result
        QTest::addColumn<QList<SlidePlan>>("expected");  // the first plans, their buttons, hidden shapes and marks

        {
            // The upper limit from both sides: 999 plain slides and one with a link make 1000,
            // which is accepted, and one more slide gives no result. The expected lists are empty,
            // so only the count is checked.
            PptxBuilder deck = square();
            for (int i = 0; i < 999; ++i) deck.boxSlide(Qt::white);
            deck.slide({deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("firstslide"))});
            QTest::newRow("1000 slides") << deck << 1000 << QList<SlidePlan>{};
            deck.boxSlide(Qt::white);
            QTest::newRow("1001 slides") << deck << -1 << QList<SlidePlan>{};
        }
        {
            PptxBuilder deck = square();
            deck.slide({deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide"))}).boxSlide(Qt::white);
            // The renamed relationship leaves a slide entry pointing at an id that no longer
            // exists. That gives no result, whereas a slide whose relationship is intact but whose
            // part is gone throws, see unreadableDecksThrow().
            deck.replace("ppt/_rels/presentation.xml.rels", "Id=\"rId4\"", "Id=\"rId40\"");
            QTest::newRow("a slide entry without target") << deck << -1 << QList<SlidePlan>{};
        }
        {
            PptxBuilder deck = square();
            // The box turns about its centre, (0.2, 0.15). Its size of 0.2 by 0.1 becomes 0.1 by
            // 0.2, so the top left corner moves from (0.1, 0.1) to (0.15, 0.05).
            deck.slide({deck.shape(2, QRectF(0.1, 0.1, 0.2, 0.1), Qt::red, PptxBuilder::jumpLink("nextslide"), 90)});
            QTest::newRow("a quarter-turned button")
                << deck << 1 << QList<SlidePlan>{plan({jump("2", QRectF(0.15, 0.05, 0.1, 0.2), 0)})};
        }
        {
            PptxBuilder deck = square();
            // Of the six shapes on this slide only 2, 3 and 6 become buttons; the external link,
            // the link on text and the placeholder do not. A step back from the first slide stays
            // on page 0, and "lastslide" is page 4 of five.
            deck.slide({deck.shape(2, at(0), Qt::red, PptxBuilder::slideLink("rIdJump")),
                        deck.shape(3, at(1), Qt::red, PptxBuilder::jumpLink("previousslide")),
                        deck.shape(4, at(2), Qt::red, PptxBuilder::externalLink("rIdOut")),
                        deck.textLinkShape(5, at(3), PptxBuilder::jumpLink("nextslide")),
                        deck.graphicFrame(6, at(4), PptxBuilder::jumpLink("lastslide")), PptxBuilder::placeholder(7)},
                       {},
                       PptxBuilder::slideRelationship("rIdJump", 3) +
                           PptxBuilder::externalRelationship("rIdOut", "https://example.invalid/"));
            deck.boxSlide(Qt::white).boxSlide(Qt::white).boxSlide(Qt::white);
            // The last slide's step forward stays on page 4 and does not wrap round to the first.
            deck.slide({deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide"))});
            QTest::newRow("jumps") << deck << 5
                                   << QList<SlidePlan>{
                                          plan({jump("2", at(0), 2), jump("3", at(1), 0), jump("6", at(4), 4)}),
                                          plan({}), plan({}), plan({}), plan({jump("2", at(0), 4)})};
        }
        // One shape can give two buttons with the same id and box, the link before the trigger.
        // Shape 3 starts hidden because a click is what shows it.
        QTest::newRow("a link and a trigger on one shape")
            << triggerDeck({PptxBuilder::trigger(2, {PptxBuilder::effect(Effect{.target = 3})})}) << 1
            << QList<SlidePlan>{plan({jump("2", at(0), 0), trigger("2", at(0), {action("show", "3", 0.5)})}, {"3"})};
        // How start times add up. The first effect runs from 0 to 1 s, the second starts with it
        // but 0.5 s late and runs until 2.5 s. The "afterEffect" one waits for the later of both
        // ends, hence its delay of 2.5 and not 1. Shapes that are only hidden by a click are not
        // hidden at first.
        QTest::newRow("starts")
            << triggerDeck(
                   {PptxBuilder::trigger(
                       3, {PptxBuilder::effect(Effect{.presetClass = "exit", .target = 4, .dur = "1000"}),
                           PptxBuilder::effect(Effect{.presetClass = "exit",
                                                      .target = 5,
                                                      .nodeType = "withEffect",
                                                      .dur = "2000",
                                                      .delay = "500"}),
                           PptxBuilder::effect(
                               Effect{.presetClass = "exit", .target = 4, .nodeType = "afterEffect", .dur = "1000"})})},
                   5)
            << 1
            << QList<SlidePlan>{plan({jump("2", at(0), 0), trigger("3", at(1),
                                                                   {action("hide", "4", 1), action("hide", "5", 2, 0.5),
                                                                    action("hide", "4", 1, 2.5)})})};
        // The bounds on a duration: a missing one counts as 0.25 s, 60000 ms is held to 10 s, and
        // 0 becomes 0.001 s. A missing or "indefinite" delay counts as 0. The move takes its
        // offset from the end point of the path.
        QTest::newRow("durations and a move")
            << triggerDeck({PptxBuilder::trigger(
                   3, {PptxBuilder::effect(Effect{.target = 4, .dur = std::nullopt, .delay = std::nullopt}),
                       PptxBuilder::effect(Effect{.target = 4, .dur = "60000", .delay = "indefinite"}),
                       PptxBuilder::effect(Effect{.presetClass = "path",
                                                  .target = 3,
                                                  .presetId = "42",
                                                  .dur = "0",
                                                  .path = "M 0 0 L 0.2 -0.1 E"})})})
            << 1
            << QList<SlidePlan>{plan({jump("2", at(0), 0), trigger("3", at(1),
                                                                   {action("show", "4", 0.25), action("show", "4", 10),
                                                                    action("move", "3", 0.001, 0, 0.2, -0.1)})},
                                     {"4"})};
        // A plain exit becomes "hide", while one with a wipe filter keeps the filter's text as its
        // kind. The second effect also shows that a trigger may act on its own shape.
        QTest::newRow("exits")
            << triggerDeck({PptxBuilder::trigger(
                   3, {PptxBuilder::effect(Effect{.presetClass = "exit", .target = 4}),
                       PptxBuilder::effect(
                           Effect{.presetClass = "exit", .target = 3, .presetId = "22", .filter = "wipe(down)"})})})
            << 1
            << QList<SlidePlan>{
                   plan({jump("2", at(0), 0),
                         trigger("3", at(1), {action("hide", "4", 0.5), action("wipe(down)", "3", 0.5)})})};
        // The two spins differ only in their repeat count, and just one of them is kept; the plan
        // is marked as limited.
        QTest::newRow("spins and shakes")
            << triggerDeck({PptxBuilder::trigger(
                   3, {PptxBuilder::effect(Effect{.presetClass = "emph",
                                                  .target = 4,
                                                  .presetId = "8",
                                                  .repeatCount = "3",
                                                  .untilNextClick = true}),
                       PptxBuilder::effect(Effect{.presetClass = "emph",
                                                  .target = 4,
                                                  .presetId = "8",
                                                  .repeatCount = "indefinite",
                                                  .untilNextClick = true}),
                       PptxBuilder::effect(Effect{.presetClass = "emph", .target = 3, .presetId = "32"})})})
            << 1
            << QList<SlidePlan>{plan(
                   {jump("2", at(0), 0), trigger("3", at(1), {action("spin", "4", 0.5), action("shake", "3", 0.5)})},
                   {}, true)};
        // The emphasis is not supported, so its trigger is left with no action and gives no
        // button. The link on shape 2 keeps the deck interactive, and the mark records what was
        // lost.
        QTest::newRow("another emphasis only")
            << triggerDeck({PptxBuilder::trigger(
                   3, {PptxBuilder::effect(Effect{.presetClass = "emph", .target = 4, .presetId = "6"})})})
            << 1 << QList<SlidePlan>{plan({jump("2", at(0), 0)}, {}, true)};
        // Effects outside a trigger do not count: shape 3 is not hidden at first although it has
        // an entrance, and the unsupported emphasis does not mark the plan as limited.
        QTest::newRow("main sequence only")
            << triggerDeck({PptxBuilder::mainSequence(
                   {PptxBuilder::effect(Effect{.target = 3}),
                    PptxBuilder::effect(Effect{.presetClass = "emph", .target = 4, .presetId = "6"})})})
            << 1 << QList<SlidePlan>{plan({jump("2", at(0), 0)})};
        // Trigger buttons follow the order of the sequences and not of the shapes, so shape 4
        // comes before shape 3, both after the link.
        QTest::newRow("two sequences in document order")
            << triggerDeck({PptxBuilder::mainSequence({PptxBuilder::effect(Effect{.target = 3})}),
                            PptxBuilder::trigger(4, {PptxBuilder::effect(Effect{.target = 3})}),
                            PptxBuilder::trigger(3, {PptxBuilder::effect(Effect{.presetClass = "exit", .target = 4})})})
            << 1
            << QList<SlidePlan>{plan({jump("2", at(0), 0), trigger("4", at(2), {action("show", "3", 0.5)}),
                                      trigger("3", at(1), {action("hide", "4", 0.5)})},
                                     {"3"})};
        {
            // Shape 5 sits inside group 4. An effect on the group as a whole is kept, but the
            // effect on the inner shape and the trigger on it are both dropped, which marks the
            // plan as limited.
            PptxBuilder deck = square();
            deck.slide(
                {deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide")), deck.shape(3, at(1), Qt::blue),
                 deck.group(4, at(2), QRectF(0, 0, 1000, 1000), {deck.shape(5, at(0), Qt::green)})},
                PptxBuilder::timing({PptxBuilder::trigger(3, {PptxBuilder::effect(Effect{.target = 5}),
                                                              PptxBuilder::effect(Effect{.target = 4})}),
                                     PptxBuilder::trigger(5, {PptxBuilder::effect(Effect{.target = 3})})}));
            QTest::newRow("a nested shape")
                << deck << 1
                << QList<SlidePlan>{
                       plan({jump("2", at(0), 0), trigger("3", at(1), {action("show", "4", 0.5)})}, {"4"}, true)};
        }
        // No shape 9 is drawn, so the trigger gives no button. Shape 3 must then stay visible, as
        // no click is left that could show it.
        QTest::newRow("a trigger without shape")
            << triggerDeck({PptxBuilder::trigger(9, {PptxBuilder::effect(Effect{.target = 3})})}) << 1
            << QList<SlidePlan>{plan({jump("2", at(0), 0)}, {}, true)};
        {
            // The same unsupported emphasis as above, but with no link on the slide: without a
            // single button the deck gives no result at all.
            PptxBuilder deck = square();
            deck.slide({deck.shape(2, at(0)), deck.shape(3, at(1))},
                       PptxBuilder::timing({PptxBuilder::trigger(
                           2, {PptxBuilder::effect(Effect{.presetClass = "emph", .target = 3, .presetId = "6"})})}));
            QTest::newRow("only unsupported triggers") << deck << -1 << QList<SlidePlan>{};
        }
    }

    void plans() {
        QFETCH(PptxBuilder, deck);
        QFETCH(int, count);
        QFETCH(QList<SlidePlan>, expected);
        const std::optional<InteractiveBuild> built = fixture.build(deck);
        // A missing build is compared as -1, so one check covers both the outcome and the number
        // of slides. QCOMPARE leaves the function when it fails, so the code below can rely on the
        // count.
        QCOMPARE(built ? int(built->plans.size()) : -1, count);
        if (!built) {
            // A deck without a result must not leave anything behind at the destination.
            QVERIFY(!QFileInfo::exists(fixture.destination()));
            return;
        }
        // Only the plans listed in the row are compared, so a row may check the slide count alone.
        for (int i = 0; i < expected.size(); ++i) {
            const SlidePlan& got = built->plans[i];
            // The sizes are compared before the elements, here and for the actions, because the
            // loops index both lists by the length of one.
            QCOMPARE(got.buttons.size(), expected[i].buttons.size());
            for (int b = 0; b < got.buttons.size(); ++b) {
                const SlideButton& button = got.buttons[b];
                const SlideButton& want = expected[i].buttons[b];
                QCOMPARE(button.id, want.id);
                // QRectF compares with a small tolerance, so a box worked out from EMU and a turn
                // can equal one written in decimals.
                QCOMPARE(button.box, want.box);
                QCOMPARE(button.page, want.page);
                QCOMPARE(button.actions.size(), want.actions.size());
                for (int a = 0; a < button.actions.size(); ++a) QCOMPARE(button.actions[a], want.actions[a]);
            }
            QCOMPARE(got.initiallyHidden, expected[i].initiallyHidden);
            QCOMPARE(got.limited, expected[i].limited);
        }
    }

    void unreadableDecksThrow_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("message");
        // Each row removes one part from a deck of two slides. The literals become QString from
        // UTF-8, which matches the column type and keeps the Chinese text intact.
        QTest::newRow("no presentation") << "ppt/presentation.xml"
                                         << "缺少幻灯片资源";
        QTest::newRow("no presentation links") << "ppt/_rels/presentation.xml.rels"
                                               << "缺少幻灯片资源";
        QTest::newRow("a listed slide without part") << "ppt/slides/slide2.xml"
                                                     << "缺少幻灯片资源";
    }
    void unreadableDecksThrow() {
        QFETCH(QString, part);
        QFETCH(QString, message);
        PptxBuilder deck = square();
        // The link makes the deck interactive while it is whole, so the failure comes from the
        // removed part alone.
        deck.slide({deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide"))}).boxSlide(Qt::white);
        deck.remove(part);
        QCOMPARE(fixture.failure(deck), message);
        QVERIFY(!QFileInfo::exists(fixture.destination()));
    }

    void malformedSlidesThrowInChinese() {
        PptxBuilder deck = square();
        deck.slide({deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide"))}).boxSlide(Qt::white);
        // The closing tag no longer matches its opening one, so the slide is not well-formed XML.
        // The fault is in the second slide, which has no buttons, and still fails the whole deck,
        // with another sentence than a missing part.
        deck.replace("ppt/slides/slide2.xml", "</p:sld>", "</p:sl>");
        QCOMPARE(fixture.failure(deck), QStringLiteral("无效的幻灯片资源"));
    }

    void slidesWithoutTreeOrSizeAreNotInteractive_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // One slide without a shape tree is enough to turn down the deck, even though the first
        // slide still has its link.
        QTest::newRow("no shape tree") << "ppt/slides/slide2.xml"
                                       << "spTree"
                                       << "spForest";
        QTest::newRow("no slide size") << "ppt/presentation.xml"
                                       << "p:sldSz"
                                       << "p:sldSize";
        // The text to replace, here and in the next row, is the side length set by square();
        // changing that size means changing these rows.
        QTest::newRow("zero width") << "ppt/presentation.xml"
                                    << "cx=\"10000\""
                                    << "cx=\"0\"";
        QTest::newRow("height in words") << "ppt/presentation.xml"
                                         << "cy=\"10000\""
                                         << "cy=\"tall\"";
    }
    void slidesWithoutTreeOrSizeAreNotInteractive() {
        QFETCH(QString, part);
        QFETCH(QString, from);
        QFETCH(QString, to);
        PptxBuilder deck = square();
        deck.slide({deck.shape(2, at(0), Qt::red, PptxBuilder::jumpLink("nextslide"))}).boxSlide(Qt::white);
        deck.replace(part, from, to);
        // Unlike missing or malformed parts, these decks are expected to give an empty result and
        // not an error.
        QVERIFY(!fixture.build(deck));
        QVERIFY(!QFileInfo::exists(fixture.destination()));
    }
};

// Runs under a QCoreApplication, so the tests need no display. The include below is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(DeckAnalysisTest)
#include "tst_deck_analysis.moc"
