/*
 * Checks what the header bar and status row show for a given desk state, and what their menu
 * entries do to the desk and the console. A test changes the desk, calls settle() so that the
 * widgets catch up, and then reads them by object name. Menus are compared as lists of titles in
 * which "-" stands for a separator, so order and grouping count as well as wording. Entries are
 * triggered by their own names, which do not depend on the displayed text.
 */
#include "console/ConsoleRig.h"
#include "kit/SymbolText.h"
#include "tools/ExportPanel.h"

// The header bar's menus and projection control, and the status row, by state.
class HeaderBarTest : public QObject {
    Q_OBJECT
  private slots:
    void projectMenuListsProjectsInOrderThenTheTwoCommands() {
        ConsoleRig rig;
        rig.desk->library.modify([](LibraryState& state) { state.projects[0].name = QStringLiteral("周六婚礼"); });
        // The second project is added without being selected, since the menu button still shows
        // the first name afterwards.
        rig.addProject(QStringLiteral("周日婚礼"), false);
        rig.settle();
        QCOMPARE(rig.text("projectMenu"), QStringLiteral("周六婚礼"));
        QCOMPARE(rig.titles("projectMenuItems"),
                 (QStringList{"周六婚礼", "周日婚礼", "-", "新建婚礼…", "宴会厅与画幅…"}));

        // Choosing the project being edited selects it all the same: the standby goes.
        rig.desk->staged = Target{.project = rig.projectID(), .clip = Clip{.url = rig.file("a.jpg")}};
        // Entry names carry the project's position in the list, so project.0 is the one already
        // being edited.
        rig.action("projectMenuItems", "project.0")->trigger();
        QVERIFY(!rig.desk->staged.get());
        rig.action("projectMenuItems", "project.1")->trigger();
        rig.settle();
        QCOMPARE(rig.text("projectMenu"), QStringLiteral("周日婚礼"));

        rig.action("projectMenuItems", "venue")->trigger();
        rig.settle();
        QVERIFY(rig.console->state().config);
        rig.action("projectMenuItems", "newProject")->trigger();
        QCOMPARE(rig.console->state().dialog, std::optional(Dialog::project));
    }

    void modePickerWritesSafeModeAndDropsTheStandby() {
        ConsoleRig rig;
        rig.settle();
        auto* safe = rig.find<QAbstractButton>("modeSafe");
        auto* direct = rig.find<QAbstractButton>("modeDirect");
        QVERIFY(safe->isChecked());
        rig.desk->staged = Target{.project = rig.projectID(), .clip = Clip{.url = rig.file("a.jpg")}};
        // Switching the mode takes effect within the click: the flag, the standby and the stored
        // setting are all checked without settling.
        QTest::mouseClick(direct, Qt::LeftButton);
        QVERIFY(!rig.desk->safeMode);
        QVERIFY(!rig.desk->staged.get());
        QCOMPARE(rig.defaults.value("safe22"), QVariant(false));
        // The first switch cleared the standby, so it is filled again to show that switching back
        // clears it too.
        rig.desk->staged = Target{.project = rig.projectID(), .clip = Clip{.url = rig.file("a.jpg")}};
        QTest::mouseClick(safe, Qt::LeftButton);
        QVERIFY(rig.desk->safeMode);
        QVERIFY(!rig.desk->staged.get());
        // The picker follows the controller too.
        rig.desk->safeMode = false;
        // The mode was changed on the desk and not through the buttons, so the picker has to catch
        // up before it is read.
        rig.settle();
        QVERIFY(direct->isChecked());
    }

    void managementMenuByState() {
        ConsoleRig rig;
        rig.settle();
        QCOMPARE(rig.titles("managementMenuItems"),
                 (QStringList{"新建婚礼…", "宴会厅与画幅…", "备份、交接与模板…", "打开项目包…", "重命名当前项目…", "-",
                              "恢复上次环节到待播", "从开奖存档恢复副本", "恢复上份存档为副本…", "批量定位缺失素材…",
                              "导出脱敏诊断…", "-", "缺片时切回主画面", "自动下一条：末条接回第一条"}));
        QVERIFY(rig.action("managementMenuItems", "transfer")->isEnabled());
        // Nothing has been played yet, so there is no position to restore and the entry is
        // disabled.
        QVERIFY(!rig.action("managementMenuItems", "restorePoint")->isEnabled());

        // Two separate conditions are changed together: a progress note blocks the transfer entry,
        // and a stored last position enables the restore entry.
        rig.desk->progressNote = QStringLiteral("正在打包…");
        rig.desk->lastPosition = ResumePoint{.project = rig.projectID()};
        rig.settle();
        QVERIFY(!rig.action("managementMenuItems", "transfer")->isEnabled());
        QVERIFY(rig.action("managementMenuItems", "restorePoint")->isEnabled());

        rig.action("managementMenuItems", "rename")->trigger();
        QCOMPARE(rig.console->state().dialog, std::optional(Dialog::rename));
        // The rename dialog starts with the current name filled in.
        QCOMPARE(rig.console->state().name, rig.desk->project().name);
    }

    void packageEntriesOpenTheSheetAndTheImport() {
        ConsoleRig rig;
        rig.settle();
        rig.action("managementMenuItems", "transfer")->trigger();
        rig.settle();
        QVERIFY(rig.console->findChild<ExportPanel*>(QStringLiteral("exportPanel")));
        // Importing stays available while the export sheet is open.
        QVERIFY(rig.action("managementMenuItems", "importShow")->isEnabled());
        rig.action("managementMenuItems", "importShow")->trigger();
        // The rig's dialogs record each request, so the file chooser is checked by its title.
        QCOMPARE(rig.dialogs->shown.size(), 1);
        QCOMPARE(rig.dialogs->shown.first().title, QStringLiteral("选择已打包的投屏项目文件夹"));
    }

    void fallbackAndWrapTogglesStoreTheirValue() {
        ConsoleRig rig;
        rig.settle();
        QAction* fallback = rig.action("managementMenuItems", "fallback");
        QVERIFY(fallback->isChecked());  // unset counts as on
        fallback->trigger();
        // Switching off stores an explicit false, which differs from the unset value that counted
        // as on.
        QCOMPARE(rig.desk->project().fallback, std::optional(false));
        rig.settle();
        // Fetches the action again after settling instead of trusting the earlier pointer, as the
        // menu may have been refilled.
        fallback = rig.action("managementMenuItems", "fallback");
        QVERIFY(!fallback->isChecked());
        fallback->trigger();
        // Switching back on stores true and does not return the setting to unset.
        QCOMPARE(rig.desk->project().fallback, std::optional(true));

        QAction* wraps = rig.action("managementMenuItems", "wraps");
        QVERIFY(wraps->isChecked());
        wraps->trigger();
        QVERIFY(!rig.desk->project().wraps);
    }

    void projectionControlWithoutTargetsOrWhilePreparing() {
        ConsoleRig rig;
        rig.settle();
        QVERIFY(rig.shown("projectionMenu") && !rig.shown("projectionButton") && !rig.shown("projectionPreparing"));
        QCOMPARE(rig.text("projectionMenu"), QStringLiteral("选择大屏"));
        QCOMPARE(rig.titles("projectionMenuItems"), (QStringList{"尚未检测到独立外接屏", "重新检测显示器"}));
        // The line saying that no screen was found is an entry of the menu, but it cannot be
        // chosen.
        QVERIFY(!rig.action("projectionMenuItems", "noTarget")->isEnabled());

        rig.desk->preparingScreen = true;
        rig.settle();
        // Exactly one of the three forms is visible at a time, so each check also rules out the
        // other two.
        QVERIFY(rig.shown("projectionPreparing") && !rig.shown("projectionMenu") && !rig.shown("projectionButton"));
        QCOMPARE(rig.find<SymbolText>("projectionPreparing")->text(), QStringLiteral("正在准备大屏…"));
    }

    void projectionControlByTargetsAndWindow() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        // The display's name appears in the tooltip and in the menu titles checked below.
        const ProjectorDisplay hall{.id = 2, .identity = QStringLiteral("A"), .name = QStringLiteral("宴会厅投影")};
        desk.projectorTargets = QList<ProjectorDisplay>{hall};
        rig.settle();
        // One target and no guest window: a single button, no menu.
        QVERIFY(rig.shown("projectionButton") && !rig.shown("projectionMenu"));
        QCOMPARE(rig.text("projectionButton"), QStringLiteral("开始投屏"));
        QCOMPARE(rig.find("projectionButton")->toolTip(), QStringLiteral("投屏到宴会厅投影"));

        ProjectorDisplay mirrored = hall;
        mirrored.mirrored = true;
        desk.projectorTargets = QList<ProjectorDisplay>{mirrored};
        rig.settle();
        // A mirrored display must be extended before it can be projected to, and the button's
        // title says so.
        QCOMPARE(rig.text("projectionButton"), QStringLiteral("扩展并投屏"));

        desk.projectorTargets = QList<ProjectorDisplay>{
            mirrored, ProjectorDisplay{.id = 3, .identity = QStringLiteral("B"), .name = QStringLiteral("LED")}};
        rig.settle();
        QVERIFY(rig.shown("projectionMenu") && !rig.shown("projectionButton"));
        // With two targets each entry has its own wording: only the mirrored one mentions
        // extending.
        QCOMPARE(rig.titles("projectionMenuItems"), (QStringList{"宴会厅投影 · 扩展并投屏", "LED · 投屏"}));

        // With the guest window open: the menu titled by its screen, with the way out.
        desk.projectorTargets = QList<ProjectorDisplay>{hall};
        // There is one target again, which gave a single button earlier, so the open guest window
        // is what brings the menu back.
        desk.activeScreen = GuestScreen{.name = QStringLiteral("GUEST"), .frame = {}};
        rig.settle();
        QVERIFY(rig.shown("projectionMenu"));
        QCOMPARE(rig.text("projectionMenu"), QStringLiteral("GUEST"));
        QCOMPARE(rig.titles("projectionMenuItems"), (QStringList{"宴会厅投影 · 投屏", "-", "关闭投屏"}));
    }

    void statusRowSaysWhatTheGuestsSee() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        desk.outputName = QStringLiteral("MainOut");
        rig.settle();
        // The pointer is kept through several settles, so the status row has to update this label
        // in place and not replace it.
        auto* output = rig.find<SymbolText>("guestOutput");
        // Without a guest window the row reports a local rehearsal.
        QCOMPARE(output->text(), QStringLiteral("本机预演"));
        QCOMPARE(output->color(), Theme::accent());
        QCOMPARE(rig.find<SymbolText>("soundOutput")->text(), QStringLiteral("MainOut"));
        // These items appear only when they have something to say. QVERIFY2 prints the name of the
        // item that was shown by mistake.
        for (const char* hidden : {"liveWedding", "venue", "blackoutStatus", "videoSound", "webMedia"})
            QVERIFY2(!rig.shown(hidden), hidden);

        desk.activeScreen = GuestScreen{.name = QStringLiteral("GUEST"), .frame = {}};
        desk.disconnected = true;  // the lost screen wins
        rig.settle();
        QCOMPARE(output->text(), QStringLiteral("外屏断开"));
        QCOMPARE(output->color(), Theme::warning());
        // Once the disconnected flag is cleared, the guest screen set above is reported as
        // connected.
        desk.disconnected = false;
        rig.settle();
        QCOMPARE(output->text(), QStringLiteral("宾客屏已连接"));

        desk.isBlackedOut = true;
        desk.library.modify([](LibraryState& state) { state.projects[0].venue = QStringLiteral("  "); });
        rig.settle();
        QCOMPARE(rig.text("blackoutStatus"), QStringLiteral("宾客黑屏 · 后台继续"));
        QVERIFY(rig.shown("venue"));  // spaces are shown as they are
        QCOMPARE(rig.text("venue"), QStringLiteral("  "));
    }

    void statusRowLiveWeddingAndSound_data() {
        QTest::addColumn<std::optional<double>>("volume");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("pictureOnly");
        QTest::addColumn<QString>("text");
        QTest::newRow("unset volume") << std::optional<double>() << false << false << "原声 100%";
        QTest::newRow("0.57 rounds to 57") << std::optional(0.57) << false << false << "原声 57%";
        QTest::newRow("half") << std::optional(0.5) << false << false << "原声 50%";
        // The mute hides the volume: 0.5 is set, but the text gives no percentage.
        QTest::newRow("muted clip") << std::optional(0.5) << true << false << "视频静音";
        // Showing only the picture counts as silent even though the clip itself is not muted.
        QTest::newRow("picture only") << std::optional<double>() << false << true << "视频静音";
    }
    void statusRowLiveWeddingAndSound() {
        QFETCH(std::optional<double>, volume);
        QFETCH(bool, muted);
        QFETCH(bool, pictureOnly);
        QFETCH(QString, text);
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        rig.goLive(Clip{.url = rig.file("v.mp4"), .section = Shelf::video, .muted = muted, .volume = volume});
        // The sound item needs a length above zero; setting it to 0 further down makes the item
        // disappear.
        desk.duration = 30;
        desk.pictureOnly = pictureOnly;
        rig.settle();
        QCOMPARE(rig.text("videoSound"), text);
        QCOMPARE(rig.text("liveWedding"), QStringLiteral("在播 · ") + desk.project().name);
        QVERIFY(!rig.shown("webMedia"));
        desk.duration = 0;
        rig.settle();
        QVERIFY(!rig.shown("videoSound"));
    }

    void liveWeddingIsOrangeWhileAnotherWeddingHoldsTheScreen() {
        ConsoleRig rig;
        const QUuid first = rig.projectID();
        rig.goLive(Clip{.url = rig.file("a.jpg")});
        // The new project becomes the selected one while the clip of the first stays on air, which
        // is the mismatch the warning colour marks.
        rig.addProject(QStringLiteral("下一场"), true);
        rig.settle();
        auto* label = rig.find<QLabel>("liveWedding");
        // The label's colour is set through its style sheet, so the test searches that text for
        // the colour's CSS form.
        QVERIFY(label->styleSheet().contains(Theme::css(Theme::warning())));
        rig.desk->authorizedProject = rig.projectID();
        // Emitted by hand so that the header reads the project assigned just above.
        emit rig.desk->changed();
        rig.settle();
        QVERIFY(label->styleSheet().contains(Theme::css(Theme::accent())));
        Q_UNUSED(first);
    }

    void webMediaItemForALiveWebPage() {
        ConsoleRig rig;
        rig.goLive(Clip{.url = QUrl(QStringLiteral("https://example.com/")), .section = Shelf::web});
        rig.settle();
        // Web media starts muted, so the paused text appears before anything is switched.
        QCOMPARE(rig.text("webMedia"), QStringLiteral("网页媒体暂停"));
        rig.desk->webMuted = false;
        rig.settle();
        QCOMPARE(rig.text("webMedia"), QStringLiteral("网页媒体启用"));
    }
};

QTEST_MAIN(HeaderBarTest)
#include "tst_header_bar.moc"
