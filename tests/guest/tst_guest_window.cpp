#include "controller/FakeMediaPipeline.h"
#include "controller/MovieMaker.h"
#include "guest/AudienceSurface.h"
#include "guest/GuestRig.h"
#include "guest/PaintSpy.h"
#include "guest/Screenshot.h"
#include "guest/VideoSurface.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

namespace {

void xrandr(const QStringList& arguments) {
    runTool("xrandr", arguments);
}

// 75% colour bars, as a test pattern has them.
const QList<QColor> bars{{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                         {191, 0, 191},   {191, 0, 0},   {0, 0, 191}};

// A 1080p clip of the bars, encoded as cameras and editors deliver HD: BT.709, limited range.
bool makeBars(const QString& directory, const QString& name) {
    QImage image(1920, 1080, QImage::Format_RGB32);
    const int width = 1920 / int(bars.size()) + 1;
    for (int x = 0; x < 1920; ++x)
        for (int y = 0; y < 1080; ++y) image.setPixelColor(x, y, bars[x / width]);
    const QString still = directory + "/bars.png";
    if (!image.save(still)) return false;
    return media_files::ffmpeg(
        QStringList{"-loop", "1", "-framerate", "30", "-t", "3", "-i", still} + media_files::bt709("format=yuv420p") +
        QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-qp", "0", directory + "/" + name});
}

QColor centreOf(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

}  // namespace

// The guest window on the session's GUEST monitor, read back from the X
// server: what the guests would see.
class GuestWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir media_;

  private slots:
    void initTestCase() {
        QVERIFY(media_.isValid());
        QVERIFY(makeMovie(media_.filePath("blue.mp4"), "blue", 4, false, "640x360"));
        QVERIFY(makeMovie(media_.filePath("green.mp4"), "0x00C000", 1, false, "640x360"));
        QVERIFY(makeMovie(media_.filePath("magenta.mp4"), "0xC000C0", 2, false, "640x360"));
        QVERIFY(makeMovie(media_.filePath("sound-green.mp4"), "0x00C000", 4, true, "640x360"));
        QVERIFY(makeBars(media_.path(), "bars.mp4"));
        QVERIFY(media_files::halvesMovie(media_.filePath("halves.mp4"), 640, 360, 3));
        for (const int degrees : {90, 180, 270})
            QVERIFY(media_files::rotatedCopy(media_.filePath("halves.mp4"),
                                             media_.filePath(QStringLiteral("turned%1.mp4").arg(degrees)), degrees));
    }
    void cleanup() {
        xrandr({"--delmonitor", "GUEST"});
        xrandr({"--setmonitor", "GUEST", "1920/508x1080/286+1280+0", "none"});
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
    }

    // The console window stands on GUEST: it moves to OPERATOR's centre and
    // the guest window opens on GUEST alone, without the keyboard; a cut
    // photo lands where its placement puts it, black around it.
    void projectionOpensTheGuestWindowExactlyOnGuest() {
        QWidget console;
        console.setWindowTitle(QStringLiteral("TalvikOrvane"));
        console.setGeometry(1500, 100, 1160, 790);
        console.show();
        QVERIFY(QTest::qWaitForWindowExposed(&console));
        console.activateWindow();

        GuestRig rig;
        QVERIFY(rig.project());
        ProjectionWindow* window = rig.window();
        QCOMPARE(window->geometry(), guestArea);
        QCOMPARE(window->screen()->name(), QStringLiteral("GUEST"));
        QCOMPARE(rig.desk->activeScreen->value().frame, QRectF(guestArea));
        QVERIFY(!rig.desk->disconnected);
        QVERIFY(window->windowFlags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput));
        QCOMPARE(window->cursor().shape(), Qt::BlankCursor);
        QVERIFY(QGuiApplication::focusWindow() != window->windowHandle());
        QTRY_COMPARE(console.screen()->name(), QStringLiteral("OPERATOR"));
        QCOMPARE(console.geometry(), QRect(60, 5, 1160, 790));

        const Clip photo = rig.add(Clip{.url = rig.photo("red.png", Qt::red),
                                        .layout = Placement{.x = 10, .y = 0, .width = 50, .height = 50}});
        QVERIFY(rig.cut(photo));
        // Framed to 1920 by 1080, halved about the centre, moved right by 192.
        const QRect placed(672, 270, 960, 540);
        QImage shot;
        QTRY_VERIFY((shot = screenshot(guestArea), near(shot.pixelColor(placed.center()), Qt::red, 2)));
        for (const QPoint inside : {placed.topLeft() + QPoint(3, 3), placed.bottomRight() - QPoint(3, 3)})
            QVERIFY2(near(shot.pixelColor(inside), Qt::red, 2), qPrintable(shot.pixelColor(inside).name()));
        for (const QPoint outside : {QPoint(660, 540), QPoint(1645, 540), QPoint(1152, 260), QPoint(1152, 820),
                                     QPoint(20, 20), QPoint(1900, 1060)})
            QVERIFY2(near(shot.pixelColor(outside), Qt::black, 2), qPrintable(shot.pixelColor(outside).name()));

        // A second projection on the same display replaces the window.
        rig.desk->startProjection(rig.guestDisplay());
        QTRY_VERIFY(!rig.desk->preparingScreen);
        QVERIFY(rig.window() && rig.window() != window);
    }

    // A photo whose data ends early decodes grey below the cut: it is refused
    // like an unreadable one, and the guests keep the picture they see.
    void aCutOffPhotoLeavesTheGuestsPicture() {
        GuestRig rig;
        QVERIFY(rig.project());
        QVERIFY(rig.cut(rig.add(Clip{.url = rig.photo("red.png", Qt::red)})));
        QTRY_VERIFY(near(centreOf(screenshot(guestArea)), Qt::red, 2));
        QImage green(1920, 1080, QImage::Format_RGB32);
        green.fill(QColor(0, 192, 0));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(green.save(&buffer, "JPEG"));
        QFile cut(rig.dir.filePath("cut.jpg"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(jpeg.left(jpeg.size() / 2));
        cut.close();
        const Clip broken = rig.add(Clip{.url = QUrl::fromLocalFile(cut.fileName())});
        rig.desk->play(broken, rig.projectID());
        // Waits for the take to give up.
        QTRY_COMPARE(rig.desk->message.get(), std::optional(QStringLiteral("这张图片无法读取。")));
        QVERIFY(rig.desk->liveID.get() != broken.id);
        QCoreApplication::processEvents();
        const QImage shot = screenshot(guestArea);
        for (const QPoint point : {QPoint(960, 100), QPoint(960, 540), QPoint(960, 1000)})
            QVERIFY2(near(shot.pixelColor(point), Qt::red, 2), qPrintable(shot.pixelColor(point).name()));
    }

    void theBlackCoverHidesThePictureWhilePlaybackGoesOn() {
        GuestRig rig;
        rig.desk->isBlackedOut = true;
        QVERIFY(rig.project());
        QVERIFY(rig.window()->surface().isBlackedOut());  // a blackout in force carries over

        const Clip video = rig.add(Clip{.url = QUrl::fromLocalFile(media_.filePath("blue.mp4"))});
        QVERIFY(rig.cut(video));
        QTRY_VERIFY(rig.desk->player.rate() > 0);
        const double before = rig.desk->position();
        QTest::qWait(500);
        QVERIFY(near(centreOf(screenshot(guestArea)), Qt::black, 2));
        QVERIFY(rig.desk->position() > before);

        rig.desk->isBlackedOut = false;
        QTRY_VERIFY(near(centreOf(screenshot(guestArea)), Qt::blue, 8));
        rig.desk->isBlackedOut = true;
        QTRY_VERIFY(near(centreOf(screenshot(guestArea)), Qt::black, 2));
        QVERIFY(rig.desk->player.rate() > 0);
    }

    // The video surface over scripted pipelines: the poster lies where the
    // placement puts it (scaled about the centre, moved by percent) until the
    // item's first picture arrives and takes its place.
    void theSurfacePlacesThePosterUntilTheFirstPicture() {
        ManualClock clock;
        auto first = std::make_unique<FakeMediaPipeline>();
        auto second = std::make_unique<FakeMediaPipeline>();
        FakeMediaPipeline* lanes[] = {first.get(), second.get()};
        MediaPlayer player(std::move(first), std::move(second), clock);
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window.setGeometry(guestArea);
        VideoSurface surface(player, &window);
        surface.setGeometry(0, 0, guestArea.width(), guestArea.height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        surface.setPlacement(Placement{.x = 10, .y = -10, .width = 50, .height = 50});
        const MediaPlayer::Item item = player.install(MediaSource{QUrl::fromLocalFile("/show/clip.mp4")});
        QImage poster(1920, 1080, QImage::Format_RGB32);
        poster.fill(Qt::green);
        surface.transition(poster, item, QTransform());
        // Halved about the centre, moved right by 192 and up by 108.
        const QRect placed(672, 162, 960, 540);
        QImage shot;
        QTRY_VERIFY((shot = screenshot(guestArea), near(shot.pixelColor(placed.center()), Qt::green, 2)));
        for (const QPoint inside : {placed.topLeft() + QPoint(3, 3), placed.bottomRight() - QPoint(3, 3)})
            QVERIFY2(near(shot.pixelColor(inside), Qt::green, 2), qPrintable(shot.pixelColor(inside).name()));
        for (const QPoint outside : {QPoint(660, 432), QPoint(1645, 432), QPoint(1152, 150), QPoint(1152, 715)})
            QVERIFY2(near(shot.pixelColor(outside), Qt::black, 2), qPrintable(shot.pixelColor(outside).name()));
        QVERIFY(surface.isPosterShown());

        // The first picture (red, 2:1) takes the poster's place on its own placed rectangle.
        lanes[player.livePipeline()]->finishLoading();
        QTRY_VERIFY(!surface.isPosterShown());
        QTRY_VERIFY((shot = screenshot(guestArea), near(shot.pixelColor(placed.center()), Qt::red, 2)));
        QVERIFY(near(shot.pixelColor(1152, 200), Qt::red, 2) && near(shot.pixelColor(1152, 180), Qt::black, 2));
    }

    void losingTheGuestMonitorClosesTheWindow() {
        GuestRig rig;
        QVERIFY(rig.project());
        const Clip photo = rig.add(Clip{.url = rig.photo("red.png", Qt::red)});
        QVERIFY(rig.cut(photo));

        xrandr({"--delmonitor", "GUEST"});
        QTRY_VERIFY(!rig.desk->output);
        QVERIFY(rig.desk->disconnected);
        QCOMPARE(rig.desk->message.get(), QStringLiteral("外屏断开，已回到本机。请确认设备后重新投屏。"));
        QVERIFY(!rig.desk->audienceDisplay && !rig.desk->activeScreen.get());
        QCOMPARE(rig.desk->liveID.get(), std::optional(photo.id));  // the show goes on
        QVERIFY(rig.desk->projectorTargets->isEmpty());
    }

    // The conversion of the player's pictures keeps colours: every bar within
    // two levels of what was encoded.
    void colourBarsKeepTheirColours() {
        GuestRig rig;
        QVERIFY(rig.project());
        const Clip clip = rig.add(Clip{.url = QUrl::fromLocalFile(media_.filePath("bars.mp4"))});
        QVERIFY(rig.cut(clip));
        const int width = 1920 / int(bars.size()) + 1;
        const auto barsShown = [&](const QImage& shot) {
            for (int i = 0; i < bars.size(); ++i) {
                const QColor seen = shot.pixelColor(i * width + width / 2, 540);
                QVERIFY2(near(seen, bars[i], 2),
                         qPrintable(QStringLiteral("bar %1: %2, expected %3").arg(i).arg(seen.name(), bars[i].name())));
            }
        };
        // First the take's poster (grabbed through libav), then the player's own pictures.
        QImage shot;
        QTRY_VERIFY((shot = screenshot(guestArea), !near(shot.pixelColor(width / 2, 540), Qt::black, 30)));
        barsShown(shot);
        auto* surface = rig.window()->findChild<VideoSurface*>();
        QVERIFY(surface);
        QTRY_VERIFY(!surface->isPosterShown());
        QTest::qWait(100);
        barsShown(screenshot(guestArea));
    }

    // A phone clip stored landscape with a turn in its display matrix plays
    // upright, as ffmpeg itself shows it, fitted whole and black beside it.
    void aTurnedClipPlaysUpright_data() {
        QTest::addColumn<int>("degrees");
        QTest::newRow("90") << 90;
        QTest::newRow("180") << 180;
        QTest::newRow("270") << 270;
    }
    void aTurnedClipPlaysUpright() {
        QFETCH(int, degrees);
        const QString file = media_.filePath(QStringLiteral("turned%1.mp4").arg(degrees));
        const QString still = media_.filePath(QStringLiteral("turned%1.png").arg(degrees));
        QVERIFY(media_files::ffmpeg({"-i", file, "-frames:v", "1", still}));
        const QImage reference(still);
        QVERIFY(!reference.isNull());
        GuestRig rig;
        QVERIFY(rig.project());
        const Clip clip = rig.add(Clip{.url = QUrl::fromLocalFile(file), .end = EndMode::hold});
        QVERIFY(rig.cut(clip));
        VideoSurface* surface = nullptr;
        QTRY_VERIFY(surface = rig.window()->findChild<VideoSurface*>());
        // The player's own pictures, once the poster is gone and the clip is moving.
        QTRY_VERIFY(!surface->isPosterShown() && rig.desk->player.rate() > 0);
        QTest::qWait(300);
        const QImage shot = screenshot(guestArea);
        const QSizeF fitted = QSizeF(reference.size()).scaled(QSizeF(guestArea.size()), Qt::KeepAspectRatio);
        const QRectF upright(QPointF((1920 - fitted.width()) / 2, (1080 - fitted.height()) / 2), fitted);
        const auto expect = [&](QPoint point, QColor colour) {
            const QColor seen = shot.pixelColor(point);
            QVERIFY2(near(seen, colour, 40), qPrintable(QStringLiteral("(%1, %2): %3, expected %4")
                                                            .arg(point.x())
                                                            .arg(point.y())
                                                            .arg(seen.name(), colour.name())));
        };
        for (const QPointF relative :
             {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
            const QPoint inReference(int(relative.x() * reference.width()), int(relative.y() * reference.height()));
            const QPoint onScreen(int(upright.left() + relative.x() * upright.width()),
                                  int(upright.top() + relative.y() * upright.height()));
            expect(onScreen, reference.pixelColor(inReference));
        }
        if (upright.width() < 1900)
            for (const QPoint beside : {QPoint(int(upright.left()) - 20, 540), QPoint(int(upright.right()) + 20, 540)})
                expect(beside, Qt::black);
    }

    // A video that ends holds its last picture; the cut to the next video
    // goes from that picture straight to the new one: no paint in between is
    // black or anything else.
    void theLastPictureStaysAtTheEndAndThroughTheCut() {
        GuestRig rig;
        QVERIFY(rig.project());
        const Clip first =
            rig.add(Clip{.url = QUrl::fromLocalFile(media_.filePath("green.mp4")), .end = EndMode::hold});
        const Clip second = rig.add(Clip{.url = QUrl::fromLocalFile(media_.filePath("magenta.mp4"))});
        QVERIFY(rig.cut(first));
        QTRY_VERIFY_WITH_TIMEOUT(rig.desk->ended, 10000);
        QTest::qWait(300);
        const QColor green(0, 192, 0), magenta(192, 0, 192);
        QVERIFY(near(centreOf(screenshot(guestArea)), green, 8));

        QList<QColor> painted;
        PaintSpy spy(rig.window(), guestArea.center() - guestArea.topLeft(), [&](QColor c) { painted << c; });
        QVERIFY(rig.cut(second));
        QTRY_VERIFY(near(centreOf(screenshot(guestArea)), magenta, 8));
        QVERIFY(!painted.isEmpty());
        for (const QColor& colour : painted)
            QVERIFY2(near(colour, green, 8) || near(colour, magenta, 8), qPrintable(colour.name()));
    }

    // The guests see an audible video's first picture at its cut while its
    // sound check still runs; the check's answer then plays it with sound or
    // holds it on that picture.
    void theFirstPictureComesWhileTheSoundIsChecked_data() {
        QTest::addColumn<bool>("passes");
        QTest::newRow("the check passes") << true;
        QTest::newRow("the check fails") << false;
    }
    void theFirstPictureComesWhileTheSoundIsChecked() {
        QFETCH(bool, passes);
        GuestRig rig;
        rig.sound->probeAnswer.reset();  // the device check waits for the test
        QVERIFY(rig.project());
        QVERIFY(rig.cut(rig.add(Clip{.url = rig.photo("red.png", Qt::red), .section = Shelf::image})));
        QTRY_VERIFY(near(centreOf(screenshot(guestArea)), Qt::red, 8));

        const Clip video = rig.add(Clip{.url = QUrl::fromLocalFile(media_.filePath("sound-green.mp4"))});
        QVERIFY(rig.cut(video));
        QTRY_VERIFY(rig.desk->checkingSound.get());  // the check begins once the cut is painted
        // Waits for the video's picture on GUEST, the check still unanswered.
        QTRY_VERIFY(near(centreOf(grabbedScreen(guestArea)), QColor(0, 192, 0), 8));
        QVERIFY(rig.desk->checkingSound.get());
        QVERIFY(rig.desk->player.isMuted() && rig.desk->player.rate() == 0);

        rig.sound->answerProbe(passes);
        if (passes) {
            QTRY_VERIFY(rig.desk->player.rate() > 0);  // waits for the full movie to play
            QVERIFY(!rig.desk->player.isMuted() && rig.desk->player.currentSource()->sound);
        } else {
            QTRY_COMPARE(rig.desk->soundHold.get(), std::optional(SoundText::wontStart));
            QVERIFY(rig.desk->player.rate() == 0);
        }
        QVERIFY(near(centreOf(grabbedScreen(guestArea)), QColor(0, 192, 0), 8));
    }
};

QTEST_MAIN(GuestWindowTest)
#include "tst_guest_window.moc"
