/*
 * Checks the footer in both directions: desk state set by hand must show on the keys, caption and
 * scrubber, and clicks or drags must change the desk. Most tests set Desk fields, call settle and
 * read widgets by object name. Playback is mostly simulated through duration, savedPosition,
 * paused and ended. The seek tests that count calls also install a media source and total
 * setPosition over both pipelines. The key table covers the combinations of live item and state in
 * one data-driven test.
 */
#include "console/ConsoleRig.h"
#include "console/Scrubber.h"
#include "console/TransportKey.h"
#include "kit/Theme.h"

#include <QCheckBox>
#include <QSlider>

#include <limits>

// The footer: its caption, the keys by state, the end menu, the home key, the
// blackout switch, the scrubber and the remaining time.
class TransportBarTest : public QObject {
    Q_OBJECT
  private slots:
    // Rows give live item, state and standby first, then the expected face and flags. They are
    // streamed in column order, so a new column must be added to all rows at the same place.
    void keysByState_data() {
        QTest::addColumn<QString>("live");   // "", "video", "timed", "held"
        QTest::addColumn<QString>("state");  // "", "paused", "ended", "sound"
        QTest::addColumn<bool>("standby");
        // Expected face of the middle key ("" when hidden), and which keys are shown/enabled.
        QTest::addColumn<QString>("play");
        QTest::addColumn<bool>("playEnabled");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<bool>("stop");
        // Busy means that restart and stop stay visible but are disabled, as opposed to hidden.
        QTest::addColumn<bool>("busy");

        // A clip on the shelf is enough to enable play although nothing is live; the next row is
        // the same without the clip.
        QTest::newRow("nothing live, standby clip") << ""
                                                    << "" << true << "播放" << true << false << false << false;
        QTest::newRow("nothing live, nothing offered") << ""
                                                       << "" << false << "播放" << false << false << false << false;
        QTest::newRow("video playing") << "video"
                                       << "" << false << "暂停" << true << true << true << false;
        QTest::newRow("video paused") << "video"
                                      << "paused" << false << "播放" << true << true << true << false;
        QTest::newRow("video ended") << "video"
                                     << "ended" << false << "重播" << true << true << true << false;
        // Waiting for sound is not a pause: the key keeps its pause face but cannot be pressed.
        QTest::newRow("video held for sound") << "video"
                                              << "sound" << false << "暂停" << false << true << true << true;
        // A timed image can be paused and restarted but has no stop key, unlike a video.
        QTest::newRow("timed image") << "timed"
                                     << "" << false << "暂停" << true << true << false << false;
        QTest::newRow("held image: only previous and next") << "held"
                                                            << "" << false << "" << false << false << false << false;
    }
    void keysByState() {
        QFETCH(QString, live);
        QFETCH(QString, state);
        QFETCH(bool, standby);
        QFETCH(QString, play);
        QFETCH(bool, playEnabled);
        QFETCH(bool, restart);
        QFETCH(bool, stop);
        QFETCH(bool, busy);

        ConsoleRig rig;
        Desk& desk = *rig.desk;
        // Adds the clip to the project without making it live, so it is merely on offer.
        if (standby) rig.add(Clip{.url = rig.file("a.jpg"), .section = Shelf::album});
        if (live == "video") {
            rig.goLive(Clip{.url = rig.file("v.mp4"), .section = Shelf::video});
            desk.duration = 30;
        } else if (live == "timed" || live == "held") {
            // The two image rows differ just in the end mode: black gives the picture a running
            // time that can be paused, hold leaves it standing with no middle key.
            rig.goLive(Clip{.url = rig.file("p.jpg"),
                            .end = live == "timed" ? EndMode::black : EndMode::hold,
                            .section = Shelf::image});
            QImage still(8, 8, QImage::Format_RGB32);
            still.fill(Qt::white);
            // The decoded picture is supplied by hand, so no image file has to be loaded for the
            // row.
            desk.still = still;
        }
        desk.paused = state == "paused";
        desk.ended = state == "ended";
        if (state == "sound") desk.soundHold = QStringLiteral("声音输出待确认，播放位置已保留。");
        rig.settle();

        auto* key = rig.find<TransportKey>("keyPlay");
        // An empty expected face stands for a hidden key, whose title, symbol and enabled state
        // are then not compared.
        QCOMPARE(rig.shown("keyPlay"), !play.isEmpty());
        if (!play.isEmpty()) {
            QCOMPARE(key->title(), play);
            QCOMPARE(key->toolTip(), play);
            // 播放 and 重播 share the play symbol, so just the pause face needs the other one.
            QCOMPARE(key->symbol(), play == "暂停" ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
            QCOMPARE(key->isEnabled(), playEnabled);
            QVERIFY(key->primary());
        }
        QVERIFY(rig.shown("keyPrevious") && rig.shown("keyNext"));
        QCOMPARE(rig.shown("keyRestart"), restart);
        QCOMPARE(rig.shown("keyStop"), stop);
        // The enabled state is compared only for keys the row expects to see; for a hidden key it
        // has no meaning to the operator.
        if (restart) QCOMPARE(rig.find("keyRestart")->isEnabled(), !busy);
        if (stop) QCOMPARE(rig.find("keyStop")->isEnabled(), !busy);
    }

    void previousAndNextFollowTheNeighbours() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        const Clip first = rig.add(Clip{.url = rig.file("1.jpg"), .section = Shelf::album});
        const Clip second = rig.add(Clip{.url = rig.file("2.jpg"), .section = Shelf::album});
        rig.settle();
        // Nothing live: nothing to step in, but the standby clip can start.
        QVERIFY(!rig.find("keyPrevious")->isEnabled() && !rig.find("keyNext")->isEnabled());
        QTest::mouseClick(rig.find<QAbstractButton>("keyPlay"), Qt::LeftButton);
        QCOMPARE(desk.staged->value().clip.id, first.id);  // safe mode: on standby

        // The click above left the first clip on standby. It is cleared so that the neighbours
        // follow from the live clip alone.
        desk.staged = std::nullopt;
        desk.setWrap(false);
        desk.liveProjectID = rig.projectID();
        desk.liveID = first.id;
        rig.settle();
        // The live clip is the first of two. Without wrapping it has a next but no previous; with
        // wrapping, previous leads round to the second.
        QVERIFY(!rig.find("keyPrevious")->isEnabled());
        QVERIFY(rig.find("keyNext")->isEnabled());
        desk.setWrap(true);
        rig.settle();
        QVERIFY(rig.find("keyPrevious")->isEnabled());
        Q_UNUSED(second);
    }

    void captionFollowsTheShow() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        // The placeholder is alone on the shelf at this point, so the idle caption shows that it
        // is passed over.
        rig.add(Clip{
            .url = rig.file("x.mp4"), .section = Shelf::album, .label = QStringLiteral("待交片"), .placeholder = true});
        rig.settle();
        // Only placeholders on the shelf: nothing is offered.
        QCOMPARE(rig.text("footerTitle"), QStringLiteral("等待点播"));
        QCOMPARE(rig.text("footerSubtitle"), QStringLiteral("大屏控制"));

        const Clip photo = rig.add(Clip{.url = rig.file("first.jpg"), .section = Shelf::album});
        const Clip finished = rig.add(Clip{.url = rig.file("second.jpg"), .section = Shelf::album});
        rig.console->change([&](ConsoleState& state) { state.selection.anchor = photo.id; });
        // The selection points at the first photo and the finished cue at the second. The caption
        // reads second, so the finished cue takes precedence over the selection.
        desk.finishedCue = finished.id;
        rig.settle();
        QCOMPARE(rig.text("footerTitle"), QStringLiteral("second"));
        QCOMPARE(rig.text("footerSubtitle"), QStringLiteral("待播放"));

        // In multi-select mode nothing is offered.
        rig.console->change([](ConsoleState& state) { state.managing = true; });
        rig.settle();
        QCOMPARE(rig.text("footerTitle"), QStringLiteral("等待点播"));

        // Multi-select is still on here, yet the caption names the live clip: that mode silences
        // offers, not what is on screen.
        desk.liveProjectID = rig.projectID();
        desk.liveID = photo.id;
        desk.albumRunning = true;
        rig.settle();
        QCOMPARE(rig.text("footerTitle"), QStringLiteral("first"));
        QCOMPARE(rig.text("footerSubtitle"), QStringLiteral("婚纱照循环"));
        // A running album swaps the usual transport for its own keys and has no end menu, since
        // the loop decides what follows.
        QVERIFY(rig.shown("albumKeys") && !rig.shown("movieTransport") && !rig.shown("endMenu"));
        QCOMPARE(rig.find<TransportKey>("albumToggle")->title(), QStringLiteral("暂停轮播"));
        desk.paused = true;
        rig.settle();
        QCOMPARE(rig.find<TransportKey>("albumToggle")->title(), QStringLiteral("继续轮播"));
    }

    void endMenuSetsTheLiveEnd() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        // Starts from an end mode that can be told apart from the one chosen later, so the change
        // cannot pass by accident.
        const Clip video = rig.goLive(Clip{.url = rig.file("v.mp4"), .end = EndMode::black, .section = Shelf::video});
        rig.settle();
        QVERIFY(rig.shown("endMenu"));
        QCOMPARE(rig.text("endMenu"), QStringLiteral("播放结束后 · 播完黑屏"));
        QCOMPARE(rig.titles("endMenuItems"),
                 (QStringList{"停留画面", "单个循环", "播完黑屏", "自动下一条", "回主画面"}));
        QVERIFY(rig.action("endMenuItems", "end.black")->isChecked());
        rig.action("endMenuItems", "end.repeatOne")->trigger();
        // Read before settle: the menu entry writes to the live clip at once, and settle is needed
        // just for the caption.
        QCOMPARE(desk.live()->end, EndMode::repeatOne);
        rig.settle();
        QCOMPARE(rig.text("endMenu"), QStringLiteral("播放结束后 · 单个循环"));
        // Switching the current one off changes nothing.
        rig.action("endMenuItems", "end.repeatOne")->trigger();
        // Triggering a checked entry would normally uncheck it; the clip must still end up with a
        // valid mode, here the same one.
        QCOMPARE(desk.live()->end, EndMode::repeatOne);

        // Slides and web pages have no end action.
        const Clip deck = rig.add(Clip{.url = rig.file("d.pdf"), .section = Shelf::slides});
        // Points the live mark at the deck without a cut, which is enough for the menu to go by
        // the new section.
        desk.liveID = deck.id;
        rig.settle();
        QVERIFY(!rig.shown("endMenu"));
        Q_UNUSED(video);
    }

    void homeKeyNeedsAHomeClipAndBlackoutSwitchIsTwoWay() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        rig.settle();
        // No home clip is set in a new rig, so the key has nowhere to go.
        QVERIFY(!rig.find("goHome")->isEnabled());
        const Clip logo = rig.add(Clip{.url = rig.file("logo.png"), .section = Shelf::couple});
        desk.setHome(logo);
        rig.settle();
        QVERIFY(rig.find("goHome")->isEnabled());

        auto* blackout = rig.find<QCheckBox>("blackout");
        // QCheckBox reacts to clicks on its indicator and label, not on empty space beside them,
        // so the click lands near the left edge instead of at the widget's centre.
        QTest::mouseClick(blackout, Qt::LeftButton, {}, QPoint(8, blackout->height() / 2));
        QVERIFY(desk.isBlackedOut);
        rig.settle();
        QVERIFY(rig.shown("monitorBlackout"));
        // The other direction: the desk is changed behind the switch's back, and both the switch
        // and the monitor's mark must follow.
        desk.isBlackedOut = false;
        rig.settle();
        QVERIFY(!blackout->isChecked());
        QVERIFY(!rig.shown("monitorBlackout"));
    }

    void remainingTimeNearTheEnd_data() {
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("orange");
        // The length is 60 s, so position 50.8 leaves 9.2 s, shown rounded up as 00:10 in the
        // warning colour. The next row leaves 10.4 s, shown as 00:11 in the accent colour. The
        // colour changes somewhere between the two.
        QTest::newRow("9.2 s left") << 50.8 << "剩余 00:10" << true;
        QTest::newRow("10.4 s left") << 49.6 << "剩余 00:11" << false;
    }
    void remainingTimeNearTheEnd() {
        QFETCH(double, position);
        QFETCH(QString, text);
        QFETCH(bool, orange);
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        rig.goLive(Clip{.url = rig.file("v.mp4"), .section = Shelf::video});
        desk.duration = 60;
        // With no media source installed, the saved position stands in for the playing one.
        desk.savedPosition = position;
        rig.settle();
        QVERIFY(rig.shown("progressRow"));
        QCOMPARE(rig.text("remainingTime"), text);
        const QColor colour = orange ? Theme::warning() : Theme::accent();
        // The colour is looked for as CSS text in the style sheet, so it has to be formatted by
        // the same Theme::css that the label uses.
        QVERIFY(rig.find("remainingTime")->styleSheet().contains(Theme::css(colour)));
        QCOMPARE(rig.text("scrubberTotal"), QStringLiteral("01:00"));
    }

    void progressRowOnlyForAVideoOfFiniteLength() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        rig.goLive(Clip{.url = rig.file("v.mp4"), .section = Shelf::video});
        // An infinite length gives the slider no usable range, so the row is hidden and the
        // scrubber is not even created.
        desk.duration = std::numeric_limits<double>::infinity();
        rig.settle();
        QVERIFY(!rig.shown("progressRow"));
        QVERIFY(!rig.console->findChild<QWidget*>("scrubber"));
        desk.duration = 12;
        rig.settle();
        QVERIFY(rig.shown("scrubber"));
        // Zero is treated like an unknown length, and the row must also disappear again after
        // having been shown.
        desk.duration = 0;
        rig.settle();
        QVERIFY(!rig.shown("progressRow"));
    }

    void dragSeeksOnceWhenLetGo() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        const Clip video = rig.goLive(Clip{.url = rig.file("v.mp4"), .section = Shelf::video});
        // Gives the player a source, so that a seek reaches a pipeline and can be counted.
        desk.player.install(MediaSource{video.url});
        desk.duration = 60;
        desk.savedPosition = 5;
        rig.settle();
        auto* slider = rig.find<QSlider>("scrubberSlider");
        // The slider counts hundredths of a second: 60 s gives a maximum of 6000 and position 5 a
        // value of 500.
        QCOMPARE(slider->maximum(), 6000);
        QCOMPARE(slider->value(), 500);
        // Adds up both pipelines, so the count holds whichever of them has the clip.
        const auto seeks = [&] {
            return rig.pipelineCalls[0].count("setPosition") + rig.pipelineCalls[1].count("setPosition");
        };
        // Setup may already have set a position, so the checks compare against this count and not
        // against zero.
        const qsizetype before = seeks();

        // Holding the slider down and moving its position imitates a mouse drag without depending
        // on pixel geometry. The two moves go to 20 s and 40 s.
        slider->setSliderDown(true);
        slider->setSliderPosition(2000);
        slider->setSliderPosition(4000);
        // During the drag the bar shows the drag and seeks nothing.
        QCOMPARE(rig.text("scrubberElapsed"), QStringLiteral("00:40"));
        QCOMPARE(seeks(), before);
        desk.savedPosition = 7;  // playback goes on meanwhile
        rig.settle();
        QCOMPARE(rig.text("scrubberElapsed"), QStringLiteral("00:40"));
        slider->setSliderDown(false);
        // Two moves but one seek: the intermediate 20 s is never sent, and the release goes to 40
        // s.
        QCOMPARE(seeks(), before + 1);
        QCOMPARE(desk.savedPosition, 40.0);
    }

    // A click on the track jumps there and seeks once, as a drag's release
    // does, under the application's Fusion style too.
    void aClickOnTheTrackSeeksThere() {
        // Fusion by default moves a slider by a page when its track is clicked, so a direct jump
        // has to come from the scrubber itself. The style applies to the whole application and
        // stays set after this test.
        QApplication::setStyle(QStringLiteral("Fusion"));
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        const Clip video = rig.goLive(Clip{.url = rig.file("v.mp4"), .section = Shelf::video});
        desk.player.install(MediaSource{video.url});
        desk.duration = 60;
        desk.savedPosition = 5;
        rig.settle();
        auto* slider = rig.find<QSlider>("scrubberSlider");
        const auto seeks = [&] {
            return rig.pipelineCalls[0].count("setPosition") + rig.pipelineCalls[1].count("setPosition");
        };
        const qsizetype before = seeks();
        // Three quarters along a 60 s track is about 45 s. The handle takes up part of the width,
        // so the check below allows 3 s either way.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, slider->height() / 2));
        QCOMPARE(seeks(), before + 1);
        QVERIFY2(std::abs(desk.savedPosition - 45) < 3, qPrintable(QString::number(desk.savedPosition)));
        rig.find<Scrubber>("scrubber")->refresh();  // the next tick shows the new position, not the old one
        // Converts seconds to slider steps with rounding, so 44.87 s is expected as 4487 even if
        // the product falls just short.
        QCOMPARE(slider->value(), int(std::lround(desk.savedPosition * 100)));
    }

    void holdingWithoutMovingSeeksToWhatWasShown() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        rig.goLive(Clip{.url = rig.file("v.mp4"), .section = Shelf::video});
        desk.duration = 60;
        desk.savedPosition = 21;
        rig.settle();
        auto* slider = rig.find<QSlider>("scrubberSlider");
        // Press and release with no move in between, so no drag position is ever reported. The
        // release must fall back on the value shown, 2100 for 21 s, and not on zero or a position
        // left from an earlier drag.
        slider->setSliderDown(true);
        slider->setSliderDown(false);
        QCOMPARE(desk.savedPosition, 21.0);
    }
};

QTEST_MAIN(TransportBarTest)
#include "tst_transport_bar.moc"
