/*
 * Checks the pure functions behind the interactive builder with plain values, without a deck, a
 * process or a file. The larger rules are tables: a _data slot lists the cases and the slot of the
 * same name runs once per row. Between them the rules turn slide markup into boxes, effect kinds,
 * start times and page numbers. Apart from EffectClock, which carries state from call to call,
 * each check stands by itself.
 */
#include "slides/DeckRules.h"

#include <QtTest>

#include <cmath>

using namespace DeckRules;

// The interactive builder's arithmetic, each rule alone.
class DeckRulesTest : public QObject {
    Q_OBJECT

  private slots:
    // Angles are in 60000ths of a degree, so 5400000 is 90 degrees.
    void enclosingBoxKeepsTheCentre_data() {
        QTest::addColumn<double>("rot");
        QTest::addColumn<QRectF>("box");
        // 200 x 100 EMU at (100, 100) on a 1000 x 1000 slide.
        QTest::newRow("upright") << 0.0 << QRectF(0.1, 0.1, 0.2, 0.1);
        // The centre stays at (200, 150) while the sides swap. A box of 100 x 200 around it starts
        // at (150, 50), hence 0.15 and 0.05.
        QTest::newRow("quarter turn") << 5400000.0 << QRectF(0.15, 0.05, 0.1, 0.2);
        QTest::newRow("half turn") << 10800000.0 << QRectF(0.1, 0.1, 0.2, 0.1);
        // At 45 degrees both sides of the enclosing box are (w + h) / √2, about 212.1 here. Around
        // the centre (200, 150) it starts near (93.9, 43.9).
        const double side = (200 + 100) / std::sqrt(2.0);
        QTest::newRow("eighth turn") << 2700000.0
                                     << QRectF((100 + (200 - side) / 2) / 1000, (100 + (100 - side) / 2) / 1000,
                                               side / 1000, side / 1000);
    }
    void enclosingBoxKeepsTheCentre() {
        QFETCH(double, rot);
        QFETCH(QRectF, box);
        const QRectF got = enclosingBox(100, 100, 200, 100, rot, 1000, 1000);
        // Compared with a small tolerance, since the turn brings in rounding: a right angle's
        // cosine is not exactly 0 in a double.
        for (double delta :
             {got.x() - box.x(), got.y() - box.y(), got.width() - box.width(), got.height() - box.height()})
            QVERIFY2(std::abs(delta) < 1e-12, qPrintable(QStringLiteral("%1").arg(delta)));
    }

    void jumpWords_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("page");  // -1: none
        // The table assumes a show of five pages, numbered 0 to 4. Next and previous stop at the
        // ends instead of wrapping round or giving no page.
        const QString jump = QStringLiteral("ppaction://hlinkshowjump?jump=");
        QTest::newRow("next") << jump + "nextslide" << 1 << 2;
        QTest::newRow("next on the last") << jump + "nextslide" << 4 << 4;
        QTest::newRow("previous") << jump + "previousslide" << 3 << 2;
        QTest::newRow("previous on the first") << jump + "previousslide" << 0 << 0;
        QTest::newRow("first") << jump + "firstslide" << 3 << 0;
        QTest::newRow("last") << jump + "lastslide" << 0 << 4;
        // Ending the show is a valid action but leads to no page, just like a link to a certain
        // slide, which names no jump word.
        QTest::newRow("end show") << jump + "endshow" << 0 << -1;
        QTest::newRow("slide jump") << QStringLiteral("ppaction://hlinksldjump") << 0 << -1;
        QTest::newRow("none") << QString() << 0 << -1;
    }
    void jumpWords() {
        QFETCH(QString, action);
        QFETCH(int, index);
        QFETCH(int, page);
        // No page number is negative, so -1 can stand for an empty result.
        QCOMPARE(jumpPage(action, index, 5).value_or(-1), page);
    }

    void effectKinds_data() {
        QTest::addColumn<QString>("presetClass");
        QTest::addColumn<QString>("presetId");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("untilNext");
        // The filter and the path are optional in the node. The dash keeps "not set" apart from a
        // text that is set but empty.
        QTest::addColumn<QString>("filter");  // "-": none
        QTest::addColumn<QString>("path");    // "-": none
        QTest::addColumn<QString>("kind");    // empty: not reproduced
        QTest::addColumn<QPointF>("move");
        QTest::newRow("entrance") << "entr"
                                  << "10"
                                  << "" << false << "fade"
                                  << "-"
                                  << "show" << QPointF();
        QTest::newRow("exit") << "exit"
                              << "1"
                              << "" << false << "-"
                              << "-"
                              << "hide" << QPointF();
        // A wipe is still an exit, but its kind is the filter text itself, direction included,
        // instead of plain "hide".
        QTest::newRow("wipe") << "exit"
                              << "22"
                              << "" << false << "wipe(down)"
                              << "-"
                              << "wipe(down)" << QPointF();
        // A spin needs both conditions, an endless repeat and an end at the next click. The two
        // rows after it each drop one of them and get no kind.
        QTest::newRow("spin until next") << "emph"
                                         << "8"
                                         << "indefinite" << true << "-"
                                         << "-"
                                         << "spin" << QPointF();
        QTest::newRow("spin three times") << "emph"
                                          << "8"
                                          << "3" << true << "-"
                                          << "-"
                                          << "" << QPointF();
        QTest::newRow("spin for ever") << "emph"
                                       << "8"
                                       << "indefinite" << false << "-"
                                       << "-"
                                       << "" << QPointF();
        QTest::newRow("shake") << "emph"
                               << "32"
                               << "" << false << "-"
                               << "-"
                               << "shake" << QPointF();
        QTest::newRow("other emphasis") << "emph"
                                        << "6"
                                        << "" << false << "-"
                                        << "-"
                                        << "" << QPointF();
        QTest::newRow("line") << "path"
                              << "42"
                              << "" << false << "-"
                              << "M 0 0 L 0.2 -0.1 E"
                              << "move" << QPointF(0.2, -0.1);
        // Extra spaces and a missing E at the end are accepted. The move is the end point as
        // written, (0.25, 0.5), and not its distance from the start at (0.1, 0.1).
        QTest::newRow("line spaced") << "path"
                                     << "42"
                                     << "" << false << "-"
                                     << "  M 0.1 0.1   L 0.25 0.5"
                                     << "move" << QPointF(0.25, 0.5);
        // A single straight line is reproduced; a curve is refused outright and not flattened to
        // its end point.
        QTest::newRow("curve") << "path"
                               << "42"
                               << "" << false << "-"
                               << "M 0 0 C 0.1 0.1 0.2 0.2 E"
                               << "" << QPointF();
        // The line lacks its second coordinate, so the path is refused and 0 is not assumed for
        // it.
        QTest::newRow("short path") << "path"
                                    << "42"
                                    << "" << false << "-"
                                    << "M 0 0 L 0.2"
                                    << "" << QPointF();
        QTest::newRow("no path") << "path"
                                 << "42"
                                 << "" << false << "-"
                                 << "-"
                                 << "" << QPointF();
        QTest::newRow("media") << "mediacall"
                               << "1"
                               << "" << false << "-"
                               << "-"
                               << "" << QPointF();
    }
    void effectKinds() {
        QFETCH(QString, presetClass);
        QFETCH(QString, presetId);
        QFETCH(QString, repeat);
        QFETCH(bool, untilNext);
        QFETCH(QString, filter);
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QPointF, move);
        EffectNode node{
            .presetClass = presetClass, .presetId = presetId, .repeatCount = repeat, .untilNextClick = untilNext};
        // Leaves the member unset for a dash, so the rule sees a node without that attribute.
        if (filter != "-") node.filter = filter;
        if (path != "-") node.path = path;
        const std::optional<EffectKind> got = effectKind(node);
        // A result without a value is compared as an empty text, which is how the table writes
        // "not reproduced".
        QCOMPARE(got ? got->kind : QString(), kind);
        // Nothing more can be read from an empty result. The rows without a kind end here.
        if (!got) return;
        // Just the entrance class makes a shape appear, so a shape with any other effect counts as
        // visible beforehand.
        QCOMPARE(got->reveals, presetClass == "entr");
        // Rows without a path expect no movement, the (0, 0) of a default point.
        QCOMPARE(QPointF(got->dx, got->dy), move);
    }

    void durations_data() {
        // Durations come in milliseconds and the answer is in seconds. The longest one counts:
        // 500, 2000 and 1 give 2.0.
        QTest::addColumn<QList<double>>("durations");
        QTest::addColumn<double>("seconds");
        // An effect without any duration gets a quarter of a second. That differs from a duration
        // of 0, which is raised to the lower bound of 0.001.
        QTest::newRow("none") << QList<double>{} << 0.25;
        QTest::newRow("largest") << QList<double>{500, 2000, 1} << 2.0;
        // The upper bound is ten seconds, so 60 seconds are cut to 10.
        QTest::newRow("a minute") << QList<double>{60000} << 10.0;
        QTest::newRow("zero") << QList<double>{0} << 0.001;
        QTest::newRow("negative") << QList<double>{-400} << 0.001;
    }
    void durations() {
        QFETCH(QList<double>, durations);
        QFETCH(double, seconds);
        QCOMPARE(effectSeconds(durations), seconds);
    }

    void startsFollowTheClickOrThePrevious() {
        // The arguments are whether the effect follows the previous one, its delay in milliseconds
        // and its length in seconds. Every call moves the clock on, so these lines depend on their
        // order.
        EffectClock clock;
        QCOMPARE(clock.start(false, 0.0, 1), 0.0);          // on click, 1 s
        QCOMPARE(clock.start(false, 500.0, 2), 0.5);        // with the previous, after 500 ms, 2 s
        // The effects so far end at 1 and at 0.5 + 2 = 2.5. The later end counts, even if it were
        // not that of the last effect. A missing delay adds nothing.
        QCOMPARE(clock.start(true, std::nullopt, 1), 2.5);  // after the previous: at the latest end
        QCOMPARE(clock.start(false, -300.0, 1), 2.5);       // a negative delay counts as none
        // Both effects before it run from 2.5 to 3.5, and a delay of one second on top gives 4.5.
        QCOMPARE(clock.start(true, 1000.0, 0.5), 4.5);
    }

    void layerBoxesAndGroups() {
        // The margin is 0.004 at the left and right and 0.006 at the top and bottom, so the size
        // grows by twice that.
        QCOMPARE(*layerBox(QRectF(0.1, 0.1, 0.2, 0.2)), QRectF(0.096, 0.094, 0.208, 0.212));
        // Clipping comes after growing: -0.104 to 0.204 across becomes 0 to 0.204, and 0.894 to
        // 1.206 down stops at 1, leaving a height of 0.106.
        QCOMPARE(*layerBox(QRectF(-0.1, 0.9, 0.3, 0.3)), QRectF(0, 0.894, 0.204, 0.106));
        // A box wholly beyond the slide has nothing to show and yields no value, be it to the
        // right or, in the next line, above.
        QVERIFY(!layerBox(QRectF(1.2, 0.2, 0.2, 0.2)));
        QVERIFY(!layerBox(QRectF(0.2, -0.5, 0.2, 0.2)));

        const QList<QList<QRectF>> groups{{QRectF(0, 0, 0.5, 0.5)}, {QRectF(0.4, 0.4, 0.2, 0.2)}};
        // An answer equal to the number of groups means that a new one must be opened; without
        // groups that is 0.
        QCOMPARE(firstFitGroup({}, QRectF(0, 0, 1, 1)), 0);
        QCOMPARE(firstFitGroup(groups, QRectF(0.6, 0.6, 0.1, 0.1)), 0);
        // Reaches into the first group's box between 0.45 and 0.5 but stays above the second's,
        // which starts at 0.4 down.
        QCOMPARE(firstFitGroup(groups, QRectF(0.45, 0.1, 0.1, 0.1)), 1);
        // Overlaps the boxes of both groups, so the answer is 2, a group still to be made.
        QCOMPARE(firstFitGroup(groups, QRectF(0.45, 0.45, 0.1, 0.1)), 2);

        // The black page is base + 1 + 2 * group, so group 1 on base 7 starts at 7 + 1 + 2 = 10.
        // Page 9 is the white page of group 0.
        QCOMPARE(blackPage(7, 0), 8);
        QCOMPARE(blackPage(7, 1), 10);
        // Here the second number is how many groups there are, not an index: 7 + 1 + 2 * 2 = 12 is
        // the next free page.
        QCOMPARE(pagesAfter(7, 0), 8);
        QCOMPARE(pagesAfter(7, 2), 12);
    }

    void captionCentres() {
        // A group at (1000, 2000) scaled twice from its child frame at (100, 100).
        const GroupFrame frame{.offset = QPointF(1000, 2000), .childOffset = QPointF(100, 100), .scale = QPointF(2, 2)};
        // The child's centre is (300, 200), or (200, 100) from the child frame's corner. Doubled
        // and moved by the offset it is (1400, 2200), and divided by the slide's 10000 it is
        // (0.14, 0.22).
        const QPointF centre = captionCentre(frame, QRectF(100, 100, 400, 200), 10000, 10000);
        QCOMPARE(centre, QPointF(0.14, 0.22));
        // Grown by 10 % of its width and 15 % of its height on each side, the cover reaches from
        // 0.38 to 0.62 across and from 0.37 to 0.63 down. The points below lie just inside or just
        // outside these edges.
        const QRectF cover(0.4, 0.4, 0.2, 0.2);
        QVERIFY(underCover(cover, QPointF(0.5, 0.5)));
        QVERIFY(underCover(cover, QPointF(0.381, 0.371)));  // inside the grown box
        QVERIFY(!underCover(cover, QPointF(0.379, 0.5)));   // left of 10 %
        QVERIFY(!underCover(cover, QPointF(0.5, 0.639)));   // below 15 %
    }

    void partNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("slide") << "ppt/slides/talvik-1.xml" << true;
        QTest::newRow("content types") << "[Content_Types].xml" << true;
        QTest::newRow("dot dot") << "ppt/../etc/passwd" << false;
        // Two dots are refused anywhere, even inside a name where they would not climb to a parent
        // folder.
        QTest::newRow("dot dot in a name") << "ppt/slides/a..b.xml" << false;
        QTest::newRow("rooted") << "/etc/passwd" << false;
        QTest::newRow("line feed") << "ppt/slides\n/etc/passwd" << false;
        QTest::newRow("carriage return") << "ppt/slides\r/x.xml" << false;
        QTest::newRow("tab") << "ppt/sli\tdes/x.xml" << false;
        // Control characters above the ASCII range are refused as well, though U+0085 is easily
        // overlooked. Other characters beyond ASCII are accepted, as the next row shows.
        QTest::newRow("c1 control") << QStringLiteral("ppt/slides/\u0085x.xml") << false;
        QTest::newRow("chinese") << QStringLiteral("ppt/幻灯片/x.xml") << true;
    }
    void partNames() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(acceptsPartName(name), accepted);
    }
};

// The rules need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(DeckRulesTest)
#include "tst_deck_rules.moc"
