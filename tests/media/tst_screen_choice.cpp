/*
 * Tests the rules that decide which screen can carry the guest window and where the operator's
 * console goes, on made-up displays and rectangles instead of real monitors. independentScreen and
 * consoleDestination answer with an index into the list of screens they were given, or with
 * nothing when no screen qualifies. centredIn and clientCentredIn then work out the console's
 * rectangle within the usable area of a screen.
 */
#include "media/ScreenChoice.h"

#include <QtTest>

namespace {

// Derives the id and the uuid from the same number, so two calls with one id describe the same
// display and a test can change the id alone.
ProjectorDisplay display(quint32 id, bool mirrored = false) {
    return {id, QStringLiteral("uuid-%1").arg(id), false, mirrored, 0, QStringLiteral("D%1").arg(id)};
}

// The operator's screen ends at x = 1280, exactly where the guest's begins: the two touch but
// share no area.
const QRectF operatorFrame(0, 0, 1280, 800);
const QRectF guestFrame(1280, 0, 1920, 1080);

}  // namespace

Q_DECLARE_METATYPE(QList<ProjectorDisplay>)
Q_DECLARE_METATYPE(QList<ScreenSpot>)
Q_DECLARE_METATYPE(std::optional<qsizetype>)

// Which screen may carry the guest window, and where the console goes.
class ScreenChoiceTest : public QObject {
    Q_OBJECT
  private slots:
    void aDisplayIsIndependentWhenItsScreenLiesApart_data() {
        QTest::addColumn<QList<ProjectorDisplay>>("targets");
        QTest::addColumn<QList<ScreenSpot>>("screens");
        QTest::addColumn<std::optional<qsizetype>>("screen");
        const QList<ProjectorDisplay> guest{display(2)};
        const ScreenSpot operatorScreen{1, operatorFrame};
        // The expected value is a position in the list, not a display id: display 2 stands at
        // index 1.
        QTest::newRow("extended beside the operator")
            << guest << QList<ScreenSpot>{operatorScreen, {2, guestFrame}} << std::optional<qsizetype>(1);
        QTest::newRow("touching edges do not overlap")
            << guest << QList<ScreenSpot>{{2, QRectF(0, 0, 1280, 800)}, {1, QRectF(1280, 0, 100, 100)}}
            << std::optional<qsizetype>(0);
        QTest::newRow("no longer a target")
            << QList<ProjectorDisplay>{} << QList<ScreenSpot>{operatorScreen, {2, guestFrame}}
            << std::optional<qsizetype>();
        // The mirrored flag in the current targets decides, although the display passed to the
        // call is not mirrored and the screens lie apart.
        QTest::newRow("still mirrored") << QList<ProjectorDisplay>{display(2, true)}
                                        << QList<ScreenSpot>{operatorScreen, {2, guestFrame}}
                                        << std::optional<qsizetype>();
        QTest::newRow("no screen of its own")
            << guest << QList<ScreenSpot>{operatorScreen} << std::optional<qsizetype>();
        QTest::newRow("an empty frame") << guest << QList<ScreenSpot>{operatorScreen, {2, QRectF(1280, 0, 0, 0)}}
                                        << std::optional<qsizetype>();
        // With a single screen nothing is left for the operator, so the guest window may not take
        // it.
        QTest::newRow("alone") << guest << QList<ScreenSpot>{{2, guestFrame}} << std::optional<qsizetype>();
        QTest::newRow("overlapping every other screen")
            << guest << QList<ScreenSpot>{{1, QRectF(0, 0, 1280, 800)}, {2, QRectF(0, 0, 1920, 1080)}}
            << std::optional<qsizetype>();
        // An empty frame does not count as another screen, so this is the same case as being
        // alone.
        QTest::newRow("only empty screens besides")
            << guest << QList<ScreenSpot>{{1, QRectF()}, {2, guestFrame}} << std::optional<qsizetype>();
    }
    void aDisplayIsIndependentWhenItsScreenLiesApart() {
        QFETCH(QList<ProjectorDisplay>, targets);
        QFETCH(QList<ScreenSpot>, screens);
        QTEST(independentScreen(display(2), targets, screens), "screen");
    }

    void aReconnectedDisplayIsFoundByItsIdentity() {
        ProjectorDisplay reconnected = display(2);
        // The uuid stays "uuid-2" while the id turns from 2 into 9. The screen is then looked up
        // by the new id, since none in the list carries the old one.
        reconnected.id = 9;
        const QList<ScreenSpot> screens{{1, operatorFrame}, {9, guestFrame}};
        QCOMPARE(independentScreen(display(2), {reconnected}, screens), std::optional<qsizetype>(1));
    }

    void theConsoleGoesToTheBuiltInPanelElseTheFirstScreenApart() {
        const ScreenSpot guest{2, guestFrame};
        const ScreenSpot side{3, QRectF(-1920, 0, 1920, 1080)};
        const ScreenSpot panel{1, operatorFrame, true};
        // The built-in panel wins although it stands last in the list and another screen lies
        // apart as well.
        QCOMPARE(consoleDestination(guestFrame, {guest, side, panel}), std::optional<qsizetype>(2));
        QCOMPARE(consoleDestination(guestFrame, {guest, side}), std::optional<qsizetype>(1));
        // The other screen covers x from 1300 to 1400, inside the guest's 1280 to 3200, so there
        // is no place for the console.
        QCOMPARE(consoleDestination(guestFrame, {guest, {1, QRectF(1300, 0, 100, 100)}}), std::nullopt);
    }

    void theConsoleIsCentredAndShrunkOnlyWhereItDoesNotFit() {
        const QRectF visible(0, 25, 1280, 775);
        // The height 790 is cut to 775 and fills the area from y = 25; the width fits and is
        // centred at (1280 - 1160) / 2 = 60. The old position plays no part.
        QCOMPARE(centredIn(QRectF(1500, 40, 1160, 790), visible), QRectF(60, 25, 1160, 775));
        QCOMPARE(centredIn(QRectF(1500, 40, 800, 600), visible), QRectF(240, 112.5, 800, 600));
        // Each direction is handled on its own: the width shrinks to 1280, while the height stays
        // 300 and y is 25 + (775 - 300) / 2 = 262.5.
        QCOMPARE(centredIn(QRectF(0, 0, 2000, 300), visible), QRectF(0, 262.5, 1280, 300));
    }

    // Under a window manager the frame is centred: a console shrunk to the
    // screen's height keeps its title bar on the screen.
    void theFrameIsCentredWithItsTitleBar() {
        const QRectF visible(0, 25, 1280, 775);
        const QMarginsF frame(1, 30, 1, 1);
        const QRectF client = clientCentredIn(QRectF(1500, 40, 1160, 790), frame, visible);
        // With its frame the window is 1162 x 821. The height is cut to 775, which leaves 775 - 31
        // = 744 for the client, placed at y = 25 + 30 = 55, below the title bar.
        QCOMPARE(client, QRectF(60, 55, 1160, 744));
        QCOMPARE(client.marginsAdded(frame), QRectF(59, 25, 1162, 775));
        // The framed size 802 x 631 fits, so its corner goes to (239, 97) and the client lies 1 to
        // the right and 30 below.
        QCOMPARE(clientCentredIn(QRectF(1500, 40, 800, 600), frame, visible), QRectF(240, 127, 800, 600));
    }
};

QTEST_GUILESS_MAIN(ScreenChoiceTest)
#include "tst_screen_choice.moc"
