/*
 * Drives the standby bar by setting Desk fields directly and reading back which widgets are shown
 * and what they say. The usual pattern is to change the desk, call settle so that the console
 * catches up, then look widgets up by object name. Clicks go the other way: the button is pressed
 * and the desk is examined, in places before any settle, to show that the state changed at once. A
 * new rig per test keeps staged and live state from leaking between them.
 */
#include "console/ConsoleRig.h"
#include "kit/ActionLabel.h"
#include "kit/SymbolText.h"

// The standby bar by what waits, what is live and who holds the screen.
class TakeBarTest : public QObject {
    Q_OBJECT
  private slots:
    void nothingStagedShowsTheModeHint() {
        ConsoleRig rig;
        rig.settle();
        auto* hint = rig.find<SymbolText>("modeHint");
        QVERIFY(rig.shown("modeHint"));
        QCOMPARE(hint->text(), QStringLiteral("现场模式 · 单击待播，确认后切出"));
        QCOMPARE(hint->symbol(), QStringLiteral("hand.tap"));
        // The name doubles as the failure message, so a broken run tells which widget was showing.
        for (const char* hidden :
             {"thumbnail", "takeTitle", "takeCancel", "takeCut", "takePreparing", "authorizeTakeOver"})
            QVERIFY2(!rig.shown(hidden), hidden);
        rig.desk->safeMode = false;
        rig.settle();
        QCOMPARE(hint->text(), QStringLiteral("快捷模式 · 单击直出"));
    }

    void standbyShowsItsClipAndTheCutByScreen() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        const Clip photo = rig.add(Clip{.url = rig.file("花絮.jpg"), .section = Shelf::image});
        // Staging sets the desk field directly, without going through a click on a tile. The title
        // below is the file name without its extension: 花絮.jpg reads 花絮.
        desk.staged = Target{.project = rig.projectID(), .clip = photo};
        rig.settle();
        QVERIFY(!rig.shown("modeHint"));
        QCOMPARE(rig.text("takeKind"), QStringLiteral("待播"));
        QCOMPARE(rig.text("takeTitle"), QStringLiteral("花絮"));
        QVERIFY(rig.shown("thumbnail") && rig.shown("takeCancel") && rig.shown("takeCut"));
        auto* cut = rig.find<ActionLabel>("takeCut");
        QCOMPARE(cut->text(), QStringLiteral("开始预演"));
        QVERIFY(cut->isEnabled() && cut->filled());
        QCOMPARE(cut->symbol(), QStringLiteral("play.fill"));

        // The cut's caption depends on whether a guest screen is active: a rehearsal without one,
        // a cut to the big screen with one. An empty frame is enough here.
        desk.activeScreen = GuestScreen{.name = QStringLiteral("GUEST"), .frame = {}};
        rig.settle();
        QCOMPARE(cut->text(), QStringLiteral("切到大屏"));

        // While a take is under way the cut stays visible but cannot be pressed a second time.
        desk.taking = true;
        rig.settle();
        QVERIFY(!cut->isEnabled());
        QVERIFY(rig.shown("takePreparing"));

        desk.taking = false;
        // The guest screen is still set, so this also shows that a web page's confirmation caption
        // wins over the big screen one.
        desk.staged = Target{.project = rig.projectID(),
                             .clip = Clip{.url = QUrl(QStringLiteral("https://example.com/")), .section = Shelf::web}};
        rig.settle();
        QCOMPARE(cut->text(), QStringLiteral("确认网页…"));
    }

    void placeholderOnStandbyCannotBeCutButCanBeCancelled() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        desk.newCut();
        // Relies on newCut having put its placeholder on the cut shelf; front() needs that shelf
        // not to be empty.
        const Clip placeholder = desk.project().items(Shelf::cut).front();
        desk.staged = Target{.project = rig.projectID(), .clip = placeholder};
        rig.settle();
        QCOMPARE(rig.text("takeTitle"), QStringLiteral("婚礼快剪 · 待交片 · 未就绪"));
        QVERIFY(!rig.find("takeCut")->isEnabled());
        QTest::mouseClick(rig.find<QAbstractButton>("takeCancel"), Qt::LeftButton);
        // Read before settle: cancelling clears the standby during the click itself, and the
        // settle below is for the bar.
        QVERIFY(!desk.staged.get());
        rig.settle();
        QVERIFY(rig.shown("modeHint"));
    }

    void anotherWeddingLiveOffersTheTakeOver() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        rig.goLive(Clip{.url = rig.file("a.jpg")});
        // The clip went live under the first project, so making a second one current leaves the
        // screen held by another project.
        rig.addProject(QStringLiteral("下一场"), true);
        rig.settle();
        // Even with nothing on standby the authorisation is offered.
        QVERIFY(rig.shown("authorizeTakeOver"));
        desk.staged = Target{.project = rig.projectID(), .clip = Clip{.url = rig.file("b.jpg")}};
        rig.settle();
        // Staging a clip does not free the cut; the authorisation has to come first.
        QVERIFY(!rig.find("takeCut")->isEnabled());
    }

    void cutPutsTheStagedPhotoOnAir() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // A real image is written to disk, so the cut has a picture it can decode.
        QVERIFY(picture.save(rig.dir.filePath("cut.png")));
        const Clip photo =
            rig.add(Clip{.url = QUrl::fromLocalFile(rig.dir.filePath("cut.png")), .section = Shelf::image});
        desk.staged = Target{.project = rig.projectID(), .clip = photo};
        rig.settle();
        QTest::mouseClick(rig.find<QAbstractButton>("takeCut"), Qt::LeftButton);
        // Going live may take a few turns of the event loop, so this polls. The id is wrapped
        // because liveID is empty while nothing is live.
        QTRY_COMPARE(desk.liveID.get(), std::optional(photo.id));
        // The cut consumes the standby, so the same clip cannot be taken twice by a second click.
        QVERIFY(!desk.staged.get());
        rig.settle();
        QVERIFY(!rig.shown("takeCut"));
    }

    void authorisingTheTakeOverFreesTheCut() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        rig.goLive(Clip{.url = rig.file("a.jpg")});
        rig.addProject(QStringLiteral("下一场"), true);
        // Staged before the authorisation on purpose: the checks below show that the cut becomes
        // usable without staging the clip again.
        desk.staged = Target{.project = rig.projectID(), .clip = Clip{.url = rig.file("b.jpg")}};
        rig.settle();
        QTest::mouseClick(rig.find<QAbstractButton>("authorizeTakeOver"), Qt::LeftButton);
        rig.settle();
        QVERIFY(!desk.foreign());
        QVERIFY(!rig.shown("authorizeTakeOver"));
        QVERIFY(rig.find("takeCut")->isEnabled());
    }

    void cueOnStandbyShowsItsNameAndNote() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = rig.add(Clip{.url = rig.file("入场.mp4"), .section = Shelf::video});
        // The cue's name differs from the clip's, so the title check proves that the cue wins:
        // 新人入场 and not 入场.
        const Cue entrance{.clipID = clip.id, .name = QStringLiteral("新人入场"), .note = QStringLiteral("请全体起立")};
        // This cue has neither clip nor note. A Target still needs a clip, which raffleStandIn
        // supplies.
        const Cue draw{.name = QStringLiteral("幸运抽奖"), .raffle = true};
        desk.staged = Target{.project = rig.projectID(), .clip = clip, .cue = entrance};
        rig.settle();
        QCOMPARE(rig.text("takeTitle"), QStringLiteral("新人入场"));
        QCOMPARE(rig.text("takeNote"), QStringLiteral("请全体起立"));
        QVERIFY(rig.shown("thumbnail"));

        // A raffle cue has no picture; an empty note no note line.
        desk.staged = Target{.project = rig.projectID(), .clip = raffleStandIn(draw), .cue = draw};
        rig.settle();
        QVERIFY(!rig.shown("thumbnail"));
        QVERIFY(!rig.shown("takeNote"));
    }

    void withNothingStagedItPreviewsTheNextItem() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        // One clip is live and nothing is staged, so the bar looks ahead to the clip added after
        // it. That is a preview, hence no cut or cancel key.
        const Clip first = rig.goLive(Clip{.url = rig.file("一.jpg")});
        rig.add(Clip{.url = rig.file("二.jpg")});
        rig.settle();
        QCOMPARE(rig.text("takeKind"), QStringLiteral("下一项"));
        QCOMPARE(rig.text("takeTitle"), QStringLiteral("二"));
        QVERIFY(!rig.shown("takeCut") && !rig.shown("takeCancel"));

        // After the last item of a project that does not wrap: the hint again.
        desk.setWrap(false);
        // Moves the live mark straight to the last clip. With wrapping off it has no successor, so
        // there is nothing to preview.
        desk.liveID = desk.project().clips.back().id;
        rig.settle();
        QVERIFY(rig.shown("modeHint"));
        Q_UNUSED(first);
    }
};

QTEST_MAIN(TakeBarTest)
#include "tst_take_bar.moc"
