// The backup and hand-over sheet: its summary, its package buttons that
// close it before the save panel, and the blank template.
#include "controller/DeskRig.h"
#include "tools/ExportPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// The sheet over the rig's controller, opened as the console opens it.
struct PanelRig : DeskRig {
    QWidget window;
    // Turns null once the sheet is deleted, which is how the tests tell that it has closed.
    QPointer<ExportPanel> panel;

    void open() {
        panel = new ExportPanel(*desk, &window);
        panel->open();
    }
    // Clicks a button by object name, then delivers pending deferred deletions. Without that last
    // step a closed sheet could still exist when press returns, and the checks for a null panel
    // would fail.
    void press(const char* name) {
        auto* button = panel->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString summary() const { return panel->findChild<QLabel*>(QStringLiteral("summary"))->text(); }
};

}  // namespace

class ExportPanelTest : public QObject {
    Q_OBJECT
  private slots:
    void summaryCountsClipsCuesAndTickets() {
        PanelRig rig;
        const Clip clip = rig.add(Clip{.url = rig.file("a.jpg")});
        // One cue is linked to the clip and the other is a raffle cue with no clip. Both count as
        // cues, hence 2 beside a single clip.
        rig.desk->saveCues({Cue::made(clip), Cue{.name = QStringLiteral("抽奖"), .raffle = true}});
        rig.open();
        QCOMPARE(rig.summary(), QStringLiteral("1 个素材 · 2 个环节 · 0 个号码"));  // no raffle: 0 tickets
        // The project changes while the sheet is open, so the second comparison shows that the
        // summary follows the project without being reopened.
        rig.desk->mutateProject([](Project& p) {
            p.raffle = Raffle{};
            p.raffle->tickets = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        });
        QCOMPARE(rig.summary(), QStringLiteral("1 个素材 · 2 个环节 · 3 个号码"));
    }

    void packageButtonsCloseTheSheetThenAskWhere_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("panelTitle");
        QTest::newRow("full backup") << "fullBackup"
                                     << "完整备份 · 含抽奖记录和指定号码";
        QTest::newRow("execution package") << "executionPackage"
                                           << "执行包 · 含名单，移除开奖记录和指定号码";
    }
    void packageButtonsCloseTheSheetThenAskWhere() {
        QFETCH(QString, button);
        QFETCH(QString, panelTitle);
        PanelRig rig;
        rig.open();
        // Taken before the click and compared at the end, so a cancelled export is shown to leave
        // the library as it was.
        const QByteArray library = json::dump(rig.desk->library->toJson());
        rig.press(qPrintable(button));  // the save panel is cancelled
        // The sheet is gone although the save panel was cancelled, and it does not come back.
        QVERIFY(!rig.panel);
        QCOMPARE(rig.dialogs->saves.size(), 1);
        QCOMPARE(rig.dialogs->saves.first().title, panelTitle);
        // Cancelling is silent: no progress note is left behind and no message is raised.
        QVERIFY(!rig.desk->progressNote.get());
        QVERIFY(!rig.desk->message.get());
        QCOMPARE(json::dump(rig.desk->library->toJson()), library);
    }

    void templateButtonMakesASelectedBlankProject() {
        PanelRig rig;
        const Clip clip = rig.add(Clip{.url = rig.file("a.jpg"), .section = Shelf::album});
        rig.desk->saveCues({Cue::made(clip), Cue{.name = QStringLiteral("抽奖"), .raffle = true}});
        const QUuid original = rig.projectID();
        rig.open();
        rig.press("blankTemplate");
        QVERIFY(!rig.panel);
        QCOMPARE(rig.desk->library->projects.size(), 2);
        const Project made = rig.desk->project();
        QVERIFY(made.id != original);
        QCOMPARE(made.name, QStringLiteral("新婚礼 · 模板"));
        QVERIFY(made.clips.isEmpty());
        // Both cues survive in the template although its clips are gone.
        QCOMPARE(made.sequence().size(), 2);
        // The photo cue has to lose its link, since the clip it named is not in the new project.
        for (const Cue& cue : made.sequence()) QCOMPARE(cue.clipID, std::nullopt);
        // Reads the library afresh from the settings, so it proves the new project was written and
        // not just held in memory.
        QCOMPARE(LibraryState::load(rig.defaults).projects.size(), 2);  // stored
    }

    void templateButtonDuringADrawSaysWhy() {
        PanelRig rig;
        // A draw is under way when the project is live and its raffle show is rolling. In that
        // state the template is refused.
        rig.desk->liveProjectID = rig.projectID();
        rig.desk->raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        rig.open();
        rig.press("blankTemplate");
        // The sheet closes on a refusal too, and the reason goes to the controller's message
        // instead.
        QVERIFY(!rig.panel);
        QCOMPARE(rig.desk->library->projects.size(), 1);
        QCOMPARE(rig.desk->message.get(), std::optional(QStringLiteral("请先停止并揭晓本轮抽奖。")));
    }

    void cancelOnlyCloses() {
        PanelRig rig;
        rig.open();
        rig.press("cancel");
        QVERIFY(!rig.panel);
        QVERIFY(rig.dialogs->saves.isEmpty());
        QCOMPARE(rig.desk->library->projects.size(), 1);
    }
};

QTEST_MAIN(ExportPanelTest)
#include "tst_export_panel.moc"
