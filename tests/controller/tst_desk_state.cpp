/*
 * Starts a Desk from prepared preferences, displays and fakes, and checks the state it comes up
 * with, including from stored values that do not decode. It then drives the Desk through its
 * observed fields and the fakes' callbacks for sound, displays and the web pool, and reads back
 * messages, derived values and the fakes' own records. The fields announce each write through
 * Desk::changed and some have follow-on effects, such as storing a setting or stopping the remote.
 * Preferences must be filled in the DeskRig callback or in a settings file beforehand, because the
 * controller reads them while it is being built.
 */
#include "controller/DeskRig.h"
#include "controller/GuestOutput.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Kept out of the test class: moc misreads raw strings and some escaped quotes inside it.
const char truncatedLibrary[] = R"({"projects":[{"id":"0B4C8E32-7D4F)";
// Opens an object whose only key waits for a value, so repeating it puts each object inside the
// one before.
const char objectOpening[] = "{\"a\":";

// With depth 2 the brackets give [[]], which is well-formed, while the object opening gives
// {"a":{"a":}}, whose innermost key has no value. The two kinds of row thus cover text that is
// merely too deep and text that is broken as well.
QByteArray nested(int depth, const QByteArray& open, const QByteArray& close) {
    return open.repeated(depth) + close.repeated(depth);
}

}  // namespace

// No state passes from one test to the next: each builds its own rig, and the rig owns the fakes
// and the preferences.
class DeskStateTest : public QObject {
    Q_OBJECT
  private slots:
    // --- Start-up -------------------------------------------------------------
    void safeModeAtStartUp_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("false") << QVariant(false) << false;
        // Only a stored boolean counts. QVariant would turn the text "false" into false, so a
        // plain toBool() would start with safe mode off; here it stays on.
        QTest::newRow("a string") << QVariant(QStringLiteral("false")) << true;
    }
    void safeModeAtStartUp() {
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        DeskRig rig([&](MemoryPreferences& p) {
            // An invalid QVariant stands for the absent key: nothing is written, so the controller
            // meets empty preferences.
            if (stored.isValid()) p.setValue("safe22", stored);
        });
        QCOMPARE(rig.desk->safeMode.get(), expected);
        // Written back as a boolean on every start.
        QCOMPARE(rig.defaults.value("safe22").typeId(), int(QMetaType::Bool));
        QCOMPARE(rig.defaults.value("safe22").toBool(), expected);
        QVERIFY(!rig.desk->staged.get());
        // Starting up creates no remote.
        QCOMPARE(rig.remotesMade, 0);
    }

    void resumePointAtStartUp() {
        // Neither id exists in the rig's library. The point is only read at start-up and is not
        // checked against the projects there.
        const ResumePoint point{.project = QUuid::createUuid(), .clip = QUuid::createUuid(), .page = 3};
        DeskRig readable([&](MemoryPreferences& p) { p.setValue("resume22", json::dump(point.toJson())); });
        QVERIFY(readable.desk->lastPosition.get());
        QCOMPARE(readable.desk->lastPosition->value().clip, point.clip);
        QCOMPARE(readable.desk->lastPosition->value().page, point.page);

        // The JSON is well-formed, but the project is a number where an id belongs. The point is
        // passed over without a message and its bytes stay in the store.
        const QByteArray junk("{\"project\":42}");
        DeskRig unreadable([&](MemoryPreferences& p) { p.setValue("resume22", junk); });
        QVERIFY(!unreadable.desk->lastPosition.get());
        QCOMPARE(unreadable.defaults.value("resume22").toByteArray(), junk);
        QVERIFY(!unreadable.desk->message.get());

        DeskRig absent;
        QVERIFY(!absent.desk->lastPosition.get());
    }

    // A stored library that does not decode is reported at start-up, and the
    // first edit keeps its bytes before it stores the new library.
    void anUnreadableLibraryIsToldAndKept() {
        // The text breaks off inside the first project's id, so it is not complete JSON.
        const QByteArray truncated = QByteArray(truncatedLibrary);
        DeskRig rig([&](MemoryPreferences& p) { p.setValue(LibraryState::storeKey, truncated); });
        QCOMPARE(rig.desk->message.get(),
                 std::optional(QStringLiteral("资料库数据无法读取，已新建资料库；原数据已另存。")));
        // Any edit would do here: it makes the controller store its library, which replaces the
        // damaged bytes under the main key.
        rig.desk->setWrap(false);
        // The key for the copy is worked out from the damaged bytes themselves, so the test can
        // find it without asking the controller.
        QCOMPARE(rig.defaults.value(LibraryState::unreadableKey(truncated)).toByteArray(), truncated);
        QVERIFY(rig.defaults.value(LibraryState::storeKey).toByteArray() != truncated);
    }

    // Values nested far deeper than any record, planted in a real settings
    // file, start the controller like any value that does not decode: the
    // library is kept aside on disk before the sentence says so; the others
    // are passed over. Copying or writing such a value would overflow the stack.
    void deepStoredValuesStartLikeDamagedOnes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("toldAtStart");
        // Each object takes 5 bytes to open and 1 to close, so this value is 600,000 bytes long;
        // the arrays below come to 2,000,000.
        const QByteArray objects = nested(100000, objectOpening, "}");
        const QByteArray arrays = nested(1000000, "[", "]");
        QTest::newRow("library, 10^5 objects") << LibraryState::storeKey << objects << true;
        QTest::newRow("library, 10^6 arrays") << LibraryState::storeKey << arrays << true;
        // Only the library rows expect a sentence at start-up. The backup, the resume point and
        // the raffle look are passed over in silence until something asks for them.
        QTest::newRow("backup, 10^6 arrays") << LibraryState::backupKey << arrays << false;
        QTest::newRow("resume point, 10^6 arrays") << "resume22" << arrays << false;
        QTest::newRow("raffle look, 10^6 arrays") << "raffle.look22" << arrays << false;
    }
    void deepStoredValuesStartLikeDamagedOnes() {
        QFETCH(QString, key);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, toldAtStart);
        QTemporaryDir dir;
        const QString file = dir.filePath("settings.conf");
        {
            // Written, synced and closed in a scope of its own, so the file on disk is complete
            // before the rig opens it.
            SettingsPreferences planted(file);
            planted.setValue(key, bytes);
            QVERIFY(planted.sync());
        }
        DeskRig rig(DeskRigSetup{.settingsFile = file});
        // In the library rows this is the newly made library with its one project; in the others
        // the ordinary first start gives the same.
        QCOMPARE(rig.desk->library->projects.size(), 1);
        QVERIFY(!rig.desk->lastPosition.get());
        if (toldAtStart) {
            QCOMPARE(rig.desk->message.get(),
                     std::optional(QStringLiteral("资料库数据无法读取，已新建资料库；原数据已另存。")));
            // Read through a second object on the same file and before any edit, so it shows that
            // the copy was on disk by the time the sentence appeared.
            QCOMPARE(SettingsPreferences(file).value(LibraryState::unreadableKey(bytes)).toByteArray(), bytes);
        } else {
            QVERIFY(!rig.desk->message.get());
        }
        // A backup that does not decode gives the same answer as none at all, so every row expects
        // this sentence whichever key was planted.
        rig.desk->restoreCopy();  // reads the backup
        QCOMPARE(rig.desk->message.get(), std::optional(QStringLiteral("本场还没有可用的上一份存档。")));
        // The same holds for the stored look: an unreadable one counts as no saved style.
        rig.desk->applyLook();
        QCOMPARE(rig.desk->message.get(), std::optional(QStringLiteral("请先保存样式。")));
        rig.desk->setWrap(false);  // a save after all of it
        // This matters in the library rows, where the main key held the planted bytes until this
        // save. In the other rows it shows that a library is still stored normally.
        QVERIFY(SettingsPreferences(file).value(LibraryState::storeKey).toByteArray() != bytes);
    }

    void startsIdle() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // Nothing is live, on standby or on a screen until an operator acts.
        QVERIFY(!desk.liveID.get() && !desk.staged.get() && !desk.activeScreen.get());
        // The output is followed once; that first reading asks for no confirmation.
        QCOMPARE(desk.outputName.get(), QStringLiteral("MainOut"));
        QVERIFY(!desk.needsSoundConfirmation);
        QVERIFY(desk.webMuted.get());
        QCOMPARE(desk.player.currentItem(), MediaPlayer::Item(0));
        QVERIFY(!desk.library->projects.isEmpty());
        QVERIFY(!desk.message.get());
    }

    void startUpListsTheProjectorTargetsAndFollowsTopology() {
        DisplayLayout layout;
        // The main display belongs to the operator and is not offered as a projector target, so of
        // the two displays only number 2 is listed.
        layout.main = 1;
        layout.displays = {ProjectorDisplay{.id = 1, .identity = "panel", .builtIn = true, .name = "本机"},
                           ProjectorDisplay{.id = 2, .identity = "hall", .name = "GUEST"}};
        DeskRig rig({}, layout);
        Desk& desk = *rig.desk;
        QCOMPARE(desk.projectorTargets->size(), 1);
        QCOMPARE(desk.projectorTargets->front().name, QStringLiteral("GUEST"));
        // Listing a target neither selects it nor opens a window on it.
        QVERIFY(!desk.activeScreen.get() && !desk.output && !desk.audienceDisplay);

        // The layout is changed before the signal is sent, because the controller reads it again
        // in answer to the signal.
        rig.displays->layout.displays.removeLast();
        emit rig.displays->topologyChanged();
        QVERIFY(desk.projectorTargets->isEmpty());
    }

    // The listener's callback only schedules the follow-up: each change is
    // followed after the callback returned.
    void outputChangesAreFollowedAfterTheCallback() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        rig.sound->route = SoundRoute{QAudioDevice(), "hdmi_out", std::nullopt, "HdmiOut"};
        rig.sound->listener();
        // Still the old name, although the route has already changed: nothing is followed inside
        // the callback.
        QCOMPARE(desk.outputName.get(), QStringLiteral("MainOut"));
        // The route goes away before the first follow-up has run. The follow-up reads the route
        // when it runs, not when it was scheduled, so the name ends as not connected and not as
        // HdmiOut.
        rig.sound->route.reset();
        rig.sound->listener();
        QCoreApplication::processEvents();
        QCOMPARE(desk.outputName.get(), QStringLiteral("未连接"));
        // The reading at start-up asked for no confirmation; a change after it does.
        QVERIFY(desk.needsSoundConfirmation);
    }

    void blackoutCoversAnOpenGuestWindowOnly() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.isBlackedOut = true;  // no window: nothing to cover
        // The blackout is already on when the window arrives, and installing the window by hand
        // passes nothing on to it. Only the two writes that follow reach the fake, so its record
        // is false, then true.
        desk.output = std::make_unique<FakeGuestOutput>(rig.guest);
        desk.isBlackedOut = false;
        desk.isBlackedOut = true;
        QCOMPARE(rig.guest.blackouts, QList<bool>({false, true}));
    }

    // --- Web pool reports ---------------------------------------------------------
    void webReportsAboutAClipThatIsNotLiveChangeNothing() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip page = rig.add(Clip{.url = QUrl("https://example.org"), .section = Shelf::web});
        QObject popup;
        // Created after the clip was added, because that library write is announced too and would
        // be counted.
        QSignalSpy changes(&desk, &Desk::changed);
        // The page is in the pool but not live, so a navigation, a failure and a new pop-up must
        // all pass without a single announcement.
        rig.web->navigation(page.id, rig.web->page(page));
        rig.web->failed(page.id, QStringLiteral("网页加载失败：x"));
        rig.web->guestChanged(page.id, &popup, true);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(rig.remotesMade, 0);
    }

    void livePagePopupsAndNavigationsWithdrawWhatGuestsSee() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip page = rig.add(Clip{.url = QUrl("https://example.org"), .section = Shelf::web});
        // With the page already loaded and the play approved, it is allowed and mirrored when
        // play() returns, so the checks need no event loop.
        rig.web->loaded.insert(page.id);
        desk.activeScreen = GuestScreen{.name = "GUEST", .frame = QRectF(0, 0, 1920, 1080)};
        desk.play(page, rig.projectID(), PlayOptions{.approved = true});
        QVERIFY(desk.webAllowed.get());
        QVERIFY(rig.feed->mirrored);

        // A pop-up opens while the page is allowed: withdrawn, the mirror stays stopped.
        QObject popup;
        rig.web->guestChanged(page.id, &popup, true);
        QCOMPARE(desk.message.get(), std::optional(QStringLiteral("网页窗口已变更，请确认宾客页。")));
        QVERIFY(!desk.webAllowed.get());
        // The pop-up becomes the page guests would see, with the operator at its controls, but it
        // is not shown until it is allowed again.
        QCOMPARE(desk.guestPage->data(), &popup);
        QVERIFY(desk.operatingGuest.get());
        QVERIFY(!rig.feed->mirrored);

        // The main page navigates while the pop-up is what guests see: not withdrawn.
        desk.webAllowed = true;
        desk.message = std::nullopt;
        const int revocations = rig.remote->revocations;
        rig.web->navigation(page.id, rig.web->pageFor(page.id));
        QVERIFY(desk.webAllowed.get());
        // The remote's access is revoked on this navigation even though the guests' view stays
        // allowed, so the count rises by one.
        QCOMPARE(rig.remote->revocations, revocations + 1);
        // The pop-up itself navigates: withdrawn until the operator confirms again.
        rig.web->navigation(page.id, &popup);
        QCOMPARE(desk.message.get(), std::optional(QStringLiteral("页面跳转，已暂停展示，请重新确认。")));
        QVERIFY(!desk.webAllowed.get());

        // A failure of the live page is passed on word for word as the message.
        rig.web->failed(page.id, QStringLiteral("网页进程已退出，请刷新。"));
        QCOMPARE(desk.message.get(), std::optional(QStringLiteral("网页进程已退出，请刷新。")));
    }

    // A withdrawal's sentence lasts as long as its cause. With a home clip the home clip comes up
    // saying why, and any other cut ends that; a cut that overtakes the home clip never brings the
    // withdrawal's sentence back.
    void aWithdrawalsSentenceEndsWithItsCause_data() {
        QTest::addColumn<bool>("overtaken");
        QTest::newRow("the home clip comes up") << false;
        QTest::newRow("another cut overtakes the home clip") << true;
    }
    void aWithdrawalsSentenceEndsWithItsCause() {
        QFETCH(bool, overtaken);
        DeskRig rig;
        Desk& desk = *rig.desk;
        const auto picture = [&](const QString& name, QColor colour) {
            QImage image(32, 18, QImage::Format_RGB32);
            image.fill(colour);
            image.save(rig.dir.filePath(name));
            return QUrl::fromLocalFile(rig.dir.filePath(name));
        };
        const Clip home = rig.add(Clip{.url = picture("home.png", Qt::yellow), .section = Shelf::couple});
        const Clip photo = rig.add(Clip{.url = picture("toast.png", Qt::blue), .section = Shelf::image});
        // With a home clip set, withdrawing the page also starts a cut back to it; the test above
        // has none and only withdraws.
        desk.setHome(home);
        const Clip page = rig.add(Clip{.url = QUrl("https://example.org"), .section = Shelf::web});
        rig.web->loaded.insert(page.id);
        desk.activeScreen = GuestScreen{.name = "GUEST", .frame = QRectF(0, 0, 1920, 1080)};
        desk.play(page, rig.projectID(), PlayOptions{.approved = true});
        QVERIFY(desk.webAllowed.get());

        // The live page itself navigates, with no pop-up in front of it, so it is withdrawn and
        // the cut to the home clip begins.
        rig.web->navigation(page.id, rig.web->pageFor(page.id));
        // Waiting here lets the home clip come up and give its reason. In the overtaken row the
        // next play() follows in the same turn, before that cut has come through.
        if (!overtaken) {
            QTRY_COMPARE(desk.liveID.get(), std::optional(home.id));
            QCOMPARE(desk.message.get(), std::optional(QStringLiteral("网页已撤下，大屏已回主画面。")));
        }
        desk.play(photo, rig.projectID());
        QTRY_COMPARE(desk.liveID.get(), std::optional(photo.id));
        // Both rows end without a message: the photo's cut clears the home clip's sentence in one,
        // and in the other the overtaken cut must not leave its sentence behind.
        QCOMPARE(desk.message.get(), std::nullopt);
    }

    // --- Derived values ---------------------------------------------------------
    void projectFallsBackToTheFirst() {
        DeskRig rig;
        const QUuid first = rig.desk->library->projects.front().id;
        rig.desk->library.modify([](LibraryState& s) {
            s.projects.append(Project{.name = QStringLiteral("second")});
            s.selected = s.projects.back().id;
        });
        QCOMPARE(rig.desk->project().name, QStringLiteral("second"));
        // A random id matches no project, so project() returns the first one instead of failing.
        rig.desk->library.modify([](LibraryState& s) { s.selected = QUuid::createUuid(); });
        QCOMPARE(rig.desk->project().id, first);
    }

    void liveResolvesAgainOnEveryRead() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = rig.add(Clip{.url = rig.file("a.jpg"), .end = EndMode::hold, .label = QStringLiteral("a")});
        makeLive(desk, clip);
        QCOMPARE(desk.live()->id, clip.id);
        QCOMPARE(desk.liveProject()->id, rig.projectID());

        // The cue's end and label take the place of the clip's: hold becomes black, and the label
        // a becomes the cue's name.
        desk.activeCue = Cue{.name = QStringLiteral("敬酒"), .end = EndMode::black};
        QCOMPARE(desk.live()->end, EndMode::black);
        QCOMPARE(desk.live()->label, std::optional(QStringLiteral("敬酒")));
        // With resetHome on, the cue's end no longer applies and the clip's own hold shows again.
        desk.resetHome = true;
        QCOMPARE(desk.live()->end, EndMode::hold);
        // The library itself is untouched.
        QCOMPARE(desk.project().clips.front().label, std::optional(QStringLiteral("a")));

        // Removing the clip leaves liveID as it was. live() looks the id up on each read, finds
        // nothing and comes back empty, so a set liveID does not promise a live clip.
        desk.library.modify([](LibraryState& s) { s.projects.front().clips.clear(); });
        QVERIFY(!desk.live());
        QVERIFY(desk.liveID.get());
    }

    void outputAspectReadsTheScreenElseTheSelectedProject() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.library.modify([](LibraryState& s) {
            // The ratio of 10 is far out of range and is read as 6. The live project's ratio of 1
            // is not used, as the first project is still the selected one.
            s.projects.front().ratio = 10;
            s.projects.append(Project{.ratio = 1.0});
        });
        desk.liveProjectID = desk.library->projects.back().id;  // another project is live
        QCOMPARE(desk.outputAspect(), 6.0);
        // A screen outweighs both projects: 1920 / 1080 gives 1.777..., and the frame's offset of
        // 1280 has no part in it.
        desk.activeScreen = GuestScreen{.name = "GUEST", .frame = QRectF(1280, 0, 1920, 1080)};
        QCOMPARE(desk.outputAspect(), 1.7777777777777777);
    }

    void timedImage_data() {
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("album");
        QTest::addColumn<bool>("slides");
        QTest::addColumn<bool>("expected");
        // A picture on hold is timed only while an album runs, and black, advance and home make it
        // timed by themselves. Repeat alone does not, and a running slide deck rules timing out
        // even with black and an album.
        QTest::newRow("hold, no album") << int(EndMode::hold) << false << false << false;
        QTest::newRow("hold, album running") << int(EndMode::hold) << true << false << true;
        QTest::newRow("black") << int(EndMode::black) << false << false << true;
        QTest::newRow("advance") << int(EndMode::advance) << false << false << true;
        QTest::newRow("home") << int(EndMode::home) << false << false << true;
        QTest::newRow("repeat") << int(EndMode::repeatOne) << false << false << false;
        QTest::newRow("slides are never timed") << int(EndMode::black) << true << true << false;
    }
    void timedImage() {
        QFETCH(int, end);
        QFETCH(bool, album);
        QFETCH(bool, slides);
        QFETCH(bool, expected);
        DeskRig rig;
        Desk& desk = *rig.desk;
        const Clip clip = rig.add(Clip{.url = rig.file("a.jpg"), .end = EndMode(end)});
        makeLive(desk, clip);
        // Being live is not enough: until still holds a picture there is nothing to time.
        QVERIFY(!desk.timedImage());  // no picture yet
        desk.still = whitePicture();
        desk.albumRunning = album;
        // An interaction in place is what marks the clip as slides for timedImage().
        if (slides) desk.interaction = scriptedPlayback(1, rig.clock);
        QCOMPARE(desk.timedImage(), expected);
    }

    void positionCountsThePlayerOnlyWhileReading() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.savedPosition = 4;
        QCOMPARE(desk.position(), 4.0);  // no item: the player's time is not a number
        desk.player.install(MediaSource{rig.file("v.mp4"), false});
        // The player stands at 9 while the saved position is 4. position() goes on giving 4 until
        // readingPosition is set, so a time from a player not yet ready to be read is not shown.
        rig.livePipeline().reach(9);
        QCOMPARE(desk.position(), 4.0);
        desk.readingPosition = true;
        QCOMPARE(desk.position(), 9.0);
    }

    void isDrawingWhileRolling() {
        DeskRig rig;
        QVERIFY(!rig.desk->isDrawing());
        // A raffle that is only ready is on show but not being drawn; isDrawing() needs the
        // rolling phase.
        rig.desk->raffleShow = RaffleShow{.phase = RaffleShow::Phase::ready};
        QVERIFY(!rig.desk->isDrawing());
        rig.desk->raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        QVERIFY(rig.desk->isDrawing());
    }

    // --- Observers and announcements --------------------------------------------
    void everyWriteIsAnnouncedEvenWhenEqual() {
        DeskRig rig;
        QSignalSpy changes(rig.desk.get(), &Desk::changed);
        // None of these writes changes a value: the message is empty at start-up and the modify
        // body does nothing. The count of 3 shows one announcement for each write, neither skipped
        // as equal nor joined together.
        rig.desk->paused = false;
        rig.desk->message = std::nullopt;
        rig.desk->lastCut.modify([](auto&) {});
        QCOMPARE(changes.count(), 3);
    }

    void libraryWritesRenewTheRevisionAndSelectionStopsThePhone() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // A copy, since the next library write puts a new id in the field.
        const QUuid before = desk.remoteRevision;
        rig.add(Clip{.url = rig.file("a.jpg")});
        QVERIFY(desk.remoteRevision != before);
        QCOMPARE(rig.remotesMade, 0);  // an edit leaves the pairing alone

        // The project is added and selected in one write, so the switch is followed once: the
        // remote is made for the first time here and receives a single stop with its reason.
        desk.library.modify([](LibraryState& s) {
            s.projects.append(Project{});
            s.selected = s.projects.back().id;
        });
        QCOMPARE(rig.remotesMade, 1);
        QCOMPARE(rig.remote->stops, QStringList{QStringLiteral("已切换项目，请重新配对")});
    }

    void safeModeWritesThroughAndClearsTheStandby() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        // Placed directly, without queue(), so the only thing that can remove it is the write to
        // safeMode.
        desk.staged = Target{.project = rig.projectID()};
        desk.safeMode = false;
        QCOMPARE(rig.defaults.value("safe22"), QVariant(false));
        QVERIFY(!desk.staged.get());
    }

    void pendingNoneEndsTaking() {
        DeskRig rig;
        Desk& desk = *rig.desk;
        desk.taking = true;
        // A new pending id leaves a take in progress alone; only clearing the pending id ends it.
        desk.setPending(QUuid::createUuid());
        QVERIFY(desk.taking.get());
        desk.setPending(std::nullopt);
        QVERIFY(!desk.taking.get());
    }
};

// Creates a GUI application where the build links Qt Gui, unlike the standby tests, so running
// these needs a usable Qt platform plugin.
QTEST_MAIN(DeskStateTest)
#include "tst_desk_state.moc"
