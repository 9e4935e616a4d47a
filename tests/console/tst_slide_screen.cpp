/*
 * Runs real PPTX decks from converter to second screen and judges the outcome by pixel colour.
 * Tests build a deck with PptxBuilder, hand it to cutFromStandby, and get back a rig and console
 * window with the deck already live. They then click console buttons or the monitor picture and
 * poll screenshots of the guest area until the expected colour appears. The slide colours are
 * chosen so that one sampled point tells which slide or layer is showing.
 */
#include "console/ConsoleWindow.h"
#include "guest/GuestRig.h"
#include "guest/Screenshot.h"
#include "library/LibraryState.h"
#include "slide_views/InteractivePicture.h"
#include "slides/PptxBuilder.h"
#include "slides/SlideFixture.h"

#include <QAbstractButton>
#include <QtTest>

using Effect = PptxBuilder::Effect;

namespace {

// Rectangles are fractions of the slide, not pixels. The three centres lie at (0.5, 0.5), (0.1,
// 0.75) and (0.65, 0.45); trigger and layer do not overlap, so one sample cannot pick up the
// other.
const QRectF box(0.3, 0.3, 0.4, 0.4);
const QRectF triggerBox(0.05, 0.7, 0.1, 0.1);
const QRectF layerBox(0.5, 0.3, 0.3, 0.3);
const QColor layerColour(20, 180, 40);

// The GUEST screen's pixel at a point of the slide (the deck fills the 16:9 screen).
QColor guestAt(const QImage& guest, QPointF slide) {
    // Truncates to a pixel index, so both coordinates must stay below 1. On a 1920 by 1080 picture
    // (0.5, 0.5) reads pixel (960, 540).
    return guest.pixelColor(int(slide.x() * guest.width()), int(slide.y() * guest.height()));
}

int cyanPixels(const QImage& picture) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The comparison adds 0 or 1. White fails on red, pure blue on green, and layerColour
            // on its blue of 40, so the test slide's own colours count nothing.
            count += pixel.red() < 80 && pixel.green() > 180 && pixel.blue() > 180;
        }
    return count;
}

}  // namespace

// A converted deck live on the headless session's GUEST monitor, driven from
// the console: cut from the standby bar, paged from the transport bar, its
// trigger pressed on the monitor, its guides shown only there, blacked out.
class SlideScreenTest : public QObject {
    Q_OBJECT
    SlideFixture fixture;

    // Members are destroyed in reverse order, so the window goes before the rig whose desk it was
    // built on. Keep rig first.
    struct Live {
        std::unique_ptr<GuestRig> rig;
        std::unique_ptr<ConsoleWindow> window;
    };

    // The console and guest window over a stored deck, cut from the standby bar.
    Live cutFromStandby(const QString& file) {
        // Any failed step returns an empty Live, which is why callers check live.rig before
        // anything else. The same deck value is stored, queued and compared by id, so it must not
        // be rebuilt in between.
        Live live;
        const Clip deck{.url = QUrl::fromLocalFile(file), .section = Shelf::slides};
        live.rig = std::make_unique<GuestRig>(
            [&](GuestRig& r) {
                LibraryState stored = LibraryState::load(r.defaults);
                stored.projects.front().clips << deck;
                // A truthy result from save means failure; it is logged and the setup goes on.
                if (stored.save(r.defaults)) qWarning("the library was not stored");
            },
            QStringLiteral("soffice"));
        GuestRig& rig = *live.rig;
        live.window = std::make_unique<ConsoleWindow>(*rig.desk);
        live.window->show();
        if (!QTest::qWaitForWindowExposed(live.window.get()) || !rig.project()) return {};
        rig.desk->queue(Target{.project = rig.projectID(), .clip = deck});
        auto* cut = live.window->findChild<QAbstractButton*>("takeCut");
        // A click on a disabled button does nothing, so the click waits until the key can take it.
        if (!QTest::qWaitFor([&] { return cut->isVisible() && cut->isEnabled(); }, 10000)) return {};
        QTest::mouseClick(cut, Qt::LeftButton);
        // The long limit covers the soffice conversion. Waiting for interaction as well lets tests
        // dereference it straight away.
        if (!QTest::qWaitFor([&] { return rig.desk->liveID.get() == deck.id && rig.desk->interaction.get(); }, 60000))
            return {};
        return live;
    }

    static QAbstractButton* button(const Live& live, const char* name) {
        return live.window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // The console monitor's slide picture, the one that takes clicks.
    static InteractivePicture* monitorSlide(const Live& live) {
        for (auto* picture : live.window->findChildren<InteractivePicture*>())
            if (!picture->accessibleName().isEmpty()) return picture;
        return nullptr;
    }

  private slots:
    void initTestCase() {
        fixture.isolate();
        // Skipping here skips the whole class, since no deck can be converted without soffice.
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) QSKIP("LibreOffice is not installed");
    }

    void pagesTurnFromTheTransportBarAndBlackoutCoversThem() {
        PptxBuilder builder;
        builder.boxSlide(QColor(220, 30, 30), box)
            .boxSlide(QColor(30, 160, 60), box)
            .boxSlide(QColor(30, 30, 220), box);
        const Live live = cutFromStandby(fixture.deck(builder));
        QVERIFY(live.rig);
        const QPointF outside(0.1, 0.1);
        // The macro evaluates its expression again on each try, so a fresh screenshot is taken
        // until the slide has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(near(guestAt(screenshot(guestArea), box.center()), QColor(220, 30, 30), 12), 10000);
        QVERIFY(near(guestAt(screenshot(guestArea), outside), Qt::white, 12));

        auto* next = button(live, "slideNext");
        QVERIFY(next && next->isVisible());
        QTest::mouseClick(next, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(near(guestAt(screenshot(guestArea), box.center()), QColor(30, 160, 60), 12), 10000);
        QTest::mouseClick(next, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(near(guestAt(screenshot(guestArea), box.center()), QColor(30, 30, 220), 12), 10000);
        // The third of three slides is showing, so there is nothing to step to.
        QVERIFY(!next->isEnabled());
        QTest::mouseClick(button(live, "slidePrevious"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(near(guestAt(screenshot(guestArea), box.center()), QColor(30, 160, 60), 12), 10000);

        QTest::mouseClick(button(live, "blackout"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(near(guestAt(screenshot(guestArea), box.center()), Qt::black, 2), 10000);
        // A point off the box must be black too, which proves that the page is covered and not
        // just the shape.
        QVERIFY(near(guestAt(screenshot(guestArea), outside), Qt::black, 2));
        QTest::mouseClick(button(live, "blackout"), Qt::LeftButton);
        // Lifting the blackout brings back the second slide, where slidePrevious had left the
        // deck, not the first.
        QTRY_VERIFY_WITH_TIMEOUT(near(guestAt(screenshot(guestArea), box.center()), QColor(30, 160, 60), 12), 10000);
    }

    void aTriggerPressedOnTheMonitorShowsOnGuestAndGuidesStayInTheConsole() {
        PptxBuilder deck;
        // Shape 2 is the trigger and the effect targets shape 3. The numbers must match those
        // given to shape(), or the press would reveal nothing.
        deck.slide({deck.shape(2, triggerBox, Qt::blue), deck.shape(3, layerBox, layerColour)},
                   PptxBuilder::timing({PptxBuilder::trigger(2, {PptxBuilder::effect(Effect{.target = 3})})}));
        const Live live = cutFromStandby(fixture.deck(deck));
        QVERIFY(live.rig);
        QVERIFY(live.rig->desk->interaction.get()->plan().buttons.size() == 1);
        QTRY_VERIFY_WITH_TIMEOUT(near(guestAt(screenshot(guestArea), triggerBox.center()), Qt::blue, 16), 10000);
        // The layer's place is still white: a shape with an entrance effect stays hidden until its
        // trigger fires.
        QVERIFY(near(guestAt(screenshot(guestArea), layerBox.center()), Qt::white, 12));

        InteractivePicture* monitor = monitorSlide(live);
        QVERIFY(monitor && monitor->isVisible());
        const QRectF canvas = monitor->canvasRect();
        // Maps the slide fraction into widget coordinates, allowing for the canvas offset. With a
        // canvas at (10, 0) sized 640 by 360, the trigger centre (0.1, 0.75) becomes (74, 270).
        const QPointF press(canvas.left() + triggerBox.center().x() * canvas.width(),
                            canvas.top() + triggerBox.center().y() * canvas.height());
        QTest::mouseClick(monitor, Qt::LeftButton, {}, press.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(near(guestAt(screenshot(guestArea), layerBox.center()), layerColour, 16), 10000);

        QTest::mouseClick(button(live, "slideGuides"), Qt::LeftButton);
        QVERIFY(live.rig->desk->interaction.get()->guides());
        QTRY_VERIFY(cyanPixels(monitor->grab().toImage()) > 20);
        // Checked after the monitor has drawn its guides, so a zero here does not merely mean that
        // drawing had not happened yet.
        QCOMPARE(cyanPixels(screenshot(guestArea)), 0);
    }
};

QTEST_MAIN(SlideScreenTest)
#include "tst_slide_screen.moc"
