#include "console/ConsoleRig.h"
#include "console/CueForm.h"
#include "console/CueList.h"
#include "console/FlowPanel.h"
#include "console/NameDialog.h"
#include "controller/StandbyRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

// The project strip and its name dialog, the sidebar and the running order.
class LibraryPanelsTest : public QObject {
    Q_OBJECT

    // The name dialog on screen; a closed one is gone on a later turn.
    static NameDialog* dialog(ConsoleRig& rig) {
        rig.settle();
        for (NameDialog* open : rig.console->findChildren<NameDialog*>("nameDialog"))
            if (open->isVisible()) return open;
        return nullptr;
    }
    static QList<QWidget*> cueRows(ConsoleRig& rig) {
        QList<QWidget*> rows;
        auto* list = rig.find<CueList>("cueList");
        for (int at = 0; at < list->count(); ++at) rows << list->itemWidget(list->item(at));
        return rows;
    }
    static QStringList cueNames(ConsoleRig& rig) {
        QStringList names;
        for (const Cue& cue : rig.desk->project().sequence()) names << cue.name;
        return names;
    }

  private slots:
    void stripIsThereWithTwoProjectsInQuickMode_data() {
        QTest::addColumn<int>("projects");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one project, quick") << 1 << false << false;
        QTest::newRow("two projects, live mode") << 2 << true << false;
        QTest::newRow("two projects, quick") << 2 << false << true;
    }
    void stripIsThereWithTwoProjectsInQuickMode() {
        QFETCH(int, projects);
        QFETCH(bool, safe);
        QFETCH(bool, shown);
        ConsoleRig rig;
        rig.desk->safeMode = safe;
        rig.add(Clip{.url = rig.file("a.png")});
        for (int i = 1; i < projects; ++i) rig.addProject(QStringLiteral("第二场"), false);
        rig.settle();
        QCOMPARE(rig.shown("projectStrip"), shown);
        if (!shown) return;
        const QList<QPushButton*> cards = rig.console->findChildren<QPushButton*>("projectCard");
        QCOMPARE(cards.size(), 2);
        QVERIFY(cards[0]->property("current").toBool() && !cards[1]->property("current").toBool());
        QCOMPARE(cards[0]->findChild<QLabel*>("projectClipCount")->text(), QStringLiteral("1 项素材"));
        QCOMPARE(cards[1]->findChild<QLabel*>("projectClipCount")->text(), QStringLiteral("0 项素材"));
        cards[1]->click();
        rig.settle();
        QCOMPARE(rig.desk->library->selected, rig.desk->library->projects[1].id);
        QVERIFY(rig.console->findChildren<QPushButton*>("projectCard")[1]->property("current").toBool());
    }

    // More cards than the strip holds: the wheel moves the row sideways.
    void stripScrollsSideways() {
        ConsoleRig rig;
        rig.desk->safeMode = false;
        for (int i = 0; i < 12; ++i) rig.addProject(QStringLiteral("第%1场 · 张先生与王小姐的婚礼").arg(i), false);
        rig.settle();
        auto* row = rig.find<QScrollArea>("projectCards");
        QVERIFY(row->horizontalScrollBar()->maximum() > 0);
        QWheelEvent wheel(QPointF(20, 20), row->viewport()->mapToGlobal(QPointF(20, 20)), {}, QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(row->viewport(), &wheel);
        QCOMPARE(row->horizontalScrollBar()->value(), 120);
    }

    void nameDialogForProjects() {
        ConsoleRig rig;
        rig.console->present(Dialog::rename);
        NameDialog* named = dialog(rig);
        QVERIFY(named);
        auto* field = named->findChild<QLineEdit*>("nameField");
        auto* confirm = named->findChild<QPushButton*>("nameConfirm");
        QCOMPARE(field->text(), rig.desk->project().name);
        field->setText(" \n ");
        QVERIFY(!confirm->isEnabled());
        field->setText(QStringLiteral("张王婚礼"));
        confirm->click();
        QVERIFY(!dialog(rig));
        QCOMPARE(rig.desk->project().name, QStringLiteral("张王婚礼"));

        rig.console->present(Dialog::project);
        named = dialog(rig);
        QVERIFY(named->findChild<QLineEdit*>("nameField")->text().isEmpty());
        QVERIFY(!named->findChild<QLineEdit*>("addressField"));
        named->findChild<QLineEdit*>("nameField")->setText(QStringLiteral("第二场"));
        named->findChild<QPushButton*>("nameConfirm")->click();
        QVERIFY(!dialog(rig));
        QCOMPARE(rig.desk->library->projects.size(), 2);
    }

    void webAddressErrors_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a space") << " " << false;
        QTest::newRow("ftp") << "ftp://example.org/" << false;
        QTest::newRow("local file") << "file:///etc/hosts" << false;
        QTest::newRow("with a password") << "https://user:secret@example.org/" << false;
        QTest::newRow("bare host") << "example.org" << true;
        QTest::newRow("https") << "https://example.org/game" << true;
    }
    void webAddressErrors() {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        ConsoleRig rig;
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::web; });
        rig.settle();
        QCOMPARE(rig.text("addButton"), QStringLiteral("添加网址"));
        rig.find<QPushButton>("addButton")->click();
        NameDialog* named = dialog(rig);
        QVERIFY(named);
        auto* confirm = named->findChild<QPushButton*>("nameConfirm");
        QVERIFY(!confirm->isEnabled());
        named->findChild<QLineEdit*>("addressField")->setText(address);
        QVERIFY(confirm->isEnabled());
        confirm->click();
        named = dialog(rig);
        QCOMPARE(named == nullptr, accepted);
        QCOMPARE(rig.desk->project().items(Shelf::web).size(), accepted ? 1 : 0);
        if (accepted) return;
        QCOMPARE(named->findChild<QLabel*>("formError")->text(), QStringLiteral("请输入有效的 HTTP 或 HTTPS 网址。"));
        QCOMPARE(named->findChild<QLineEdit*>("addressField")->text(), address);

        // Cancelled and presented again, the drafts and the error are gone.
        named->findChild<QPushButton*>("nameCancel")->click();
        rig.settle();
        rig.console->present(Dialog::website);
        named = dialog(rig);
        QVERIFY(named->findChild<QLineEdit*>("addressField")->text().isEmpty());
        QVERIFY(named->findChild<QLabel*>("formError")->isHidden());
    }

    void sidebarSwitchesTheColumn() {
        ConsoleRig rig;
        rig.add(Clip{.url = rig.file("logo.png"), .section = Shelf::agency});
        rig.add(Clip{.url = rig.file("film.mp4"), .section = Shelf::video});
        rig.settle();
        QCOMPARE(rig.find("shelfRow.agency")->findChild<QLabel*>("shelfCount")->text(), QStringLiteral("1"));
        QCOMPARE(rig.text("homeClip"), QStringLiteral("尚未设置"));
        rig.find<QPushButton>("flowButton")->click();
        rig.settle();
        QVERIFY(rig.shown("flowPanel") && !rig.shown("assets"));
        QVERIFY(!rig.find("shelfRow.album")->property("selected").toBool());
        rig.find<QPushButton>("shelfRow.agency")->click();
        rig.settle();
        QVERIFY(!rig.shown("flowPanel") && rig.shown("assets"));
        QCOMPARE(rig.console->state().shelf, Shelf::agency);
        QCOMPARE(rig.text("shelfToolsTitle"), title(Shelf::agency));

        QMenu* home = rig.find<QMenu>("homeMenuItems");
        emit home->aboutToShow();
        QCOMPARE(home->actions().size(), 1);
        home->actions().front()->trigger();
        rig.settle();
        QCOMPARE(rig.text("homeClip"), QStringLiteral("logo"));

        // While a draw rolls the column stays where it is; its entries look it and say why.
        const auto looks = [&] {
            QList<QImage> drawn;
            for (const char* name : {"flowButton", "shelfRow.video", "shelfRow.agency"})
                drawn << rig.find(QString::fromLatin1(name))->grab().toImage();
            return drawn;
        };
        const QList<QImage> usable = looks();
        rig.desk->raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        rig.settle();
        QVERIFY(!rig.find<QPushButton>("flowButton")->isEnabled());
        QTest::mouseClick(rig.find<QPushButton>("shelfRow.video"), Qt::LeftButton);
        rig.settle();
        QCOMPARE(rig.console->state().shelf, Shelf::agency);
        const QList<QImage> idle = looks();
        for (qsizetype at = 0; at < idle.size(); ++at) QVERIFY(idle[at] != usable[at]);
        for (const char* name : {"flowButton", "shelfRow.video", "shelfRow.agency"}) {
            QVERIFY(!rig.find(QString::fromLatin1(name))->isEnabled());
            QCOMPARE(rig.find(QString::fromLatin1(name))->toolTip(), StandbyText::drawing);
        }
        QVERIFY(rig.find("raffleButton")->isEnabled());

        rig.desk->raffleShow = std::nullopt;
        rig.settle();
        const QList<QImage> again = looks();
        for (qsizetype at = 0; at < again.size(); ++at) QVERIFY(again[at] != idle[at]);
        QVERIFY(rig.find("shelfRow.video")->isEnabled() && rig.find("shelfRow.video")->toolTip().isEmpty());
    }

    // Text buttons that open a menu end in a chevron, in place of the style's small arrow.
    void menuButtonsEndInAChevron() {
        ConsoleRig rig;
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::web; });
        rig.settle();
        for (const char* name : {"homeMenu", "localWebMenu"}) {
            auto* button = rig.find<QToolButton>(QString::fromLatin1(name));
            QCOMPARE(button->property("symbol").toString(), QStringLiteral("chevron.down"));
            QVERIFY(!button->icon().isNull());
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            QVERIFY(button->styleSheet().contains(QStringLiteral("menu-indicator{image:none")));
        }
    }

    void runningOrderAddReorderAndRemove() {
        ConsoleRig rig;
        const Clip logo = rig.add(Clip{.url = rig.file("logo.png"), .section = Shelf::agency});
        const Clip film = rig.add(Clip{.url = rig.file("film.mp4"), .section = Shelf::video});
        rig.find<QPushButton>("flowButton")->click();
        rig.settle();
        QVERIFY(rig.shown("flowEmpty"));
        QCOMPARE(rig.text("cueCount"), QStringLiteral("0 个环节"));

        QMenu* add = rig.find<QMenu>("addCueMenuItems");
        emit add->aboutToShow();
        QVERIFY(!add->findChild<QMenu*>("addCue.album")->isEnabled());
        add->findChild<QMenu*>("addCue.agency")->actions().front()->trigger();
        add->findChild<QMenu*>("addCue.video")->actions().front()->trigger();
        add->findChild<QAction*>("addRaffleCue")->trigger();
        rig.settle();
        QCOMPARE(cueNames(rig), (QStringList{"logo", "film", "现场抽奖"}));
        QCOMPARE(rig.text("cueCount"), QStringLiteral("3 个环节"));
        QCOMPARE(cueRows(rig)[2]->findChild<QLabel*>("cueMode")->text(), QStringLiteral("手动切换"));

        // The raffle segment dragged to the top.
        auto* list = rig.find<CueList>("cueList");
        QMimeData data;
        data.setData(CueList::mimeType, rig.desk->project().sequence()[2].id.toString(QUuid::WithoutBraces).toUtf8());
        const QRect top = list->visualItemRect(list->item(0));
        const QPoint at(top.center().x(), top.top() + 2);
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent over(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &over);
        QDropEvent dropped(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &dropped);
        rig.settle();
        QCOMPARE(cueNames(rig), (QStringList{"现场抽奖", "logo", "film"}));
        QCOMPARE(cueRows(rig)[0]->findChild<QLabel*>("cueNumber")->text(), QStringLiteral("01"));

        // With the film's cue live, others go and come, the live one stays.
        const Cue filmCue = rig.desk->project().sequence()[2];
        rig.desk->liveProjectID = rig.projectID();
        rig.desk->liveID = film.id;
        rig.desk->activeCue = filmCue;
        rig.settle();
        auto* panel = rig.find<FlowPanel>("flowPanel");
        panel->rowMenu(filmCue.id)->findChild<QAction*>("duplicateCue")->trigger();
        rig.settle();
        QCOMPARE(cueNames(rig), (QStringList{"现场抽奖", "logo", "film", "film"}));
        QVERIFY(cueRows(rig)[2]->property("live").toBool() && !cueRows(rig)[3]->property("live").toBool());
        panel->rowMenu(rig.desk->project().sequence()[1].id)->findChild<QAction*>("removeCue")->trigger();
        panel->rowMenu(filmCue.id)->findChild<QAction*>("removeCue")->trigger();
        rig.settle();
        QCOMPARE(cueNames(rig), (QStringList{"现场抽奖", "film", "film"}));
        QCOMPARE(rig.desk->message.get(), std::optional(QStringLiteral("在播环节不能删除。")));
        QVERIFY(cueRows(rig)[1]->findChild<QLabel*>("cueLive"));
        Q_UNUSED(logo);
    }

    // What the cue editor offers follows the picked material.
    void cueFormFollowsTheClip_data() {
        QTest::addColumn<QString>("pick");  // a shelf's clip, "none" for 待指定, "raffle" for a raffle cue
        QTest::addColumn<bool>("material");
        QTest::addColumn<bool>("albumShown");
        QTest::addColumn<bool>("albumOn");
        QTest::addColumn<bool>("endShown");
        QTest::newRow("album photo") << "album" << true << true << true << false;
        QTest::newRow("video") << "video" << true << false << false << true;
        QTest::newRow("slides") << "slides" << true << false << false << false;
        QTest::newRow("web page") << "web" << true << false << false << false;
        QTest::newRow("no clip") << "none" << true << false << false << true;
        QTest::newRow("raffle cue") << "raffle" << false << false << false << false;
    }
    void cueFormFollowsTheClip() {
        QFETCH(QString, pick);
        QFETCH(bool, material);
        QFETCH(bool, albumShown);
        QFETCH(bool, albumOn);
        QFETCH(bool, endShown);
        ConsoleRig rig;
        rig.add(Clip{.url = rig.file("a.png"), .section = Shelf::album});
        rig.add(Clip{.url = rig.file("v.mp4"), .section = Shelf::video});
        rig.add(Clip{.url = rig.file("deck.pdf"), .section = Shelf::slides});
        rig.add(Clip{.url = QUrl("https://example.org/"), .section = Shelf::web});
        const Cue cue = pick == "raffle" ? Cue{.name = QStringLiteral("现场抽奖"), .raffle = true}
                                         : Cue{.name = QStringLiteral("环节")};
        CueForm form(*rig.desk, cue, rig.console.get());
        form.show();
        auto* clips = form.findChild<QComboBox*>("cueClip");
        QCOMPARE(clips->count(), 5);  // 待指定 and every clip of the project
        const auto choose = [&](const QString& shelf) {
            clips->setCurrentIndex(0);
            for (int at = 1; at < clips->count(); ++at)
                for (const Clip& clip : rig.desk->project().clips)
                    if (clip.id.toString(QUuid::WithoutBraces) == clips->itemData(at) &&
                        rawValue(clip.shelf()) == shelf)
                        clips->setCurrentIndex(at);
        };
        // Another pick first, so that the one under test changes something.
        if (pick != "raffle") choose(pick == "album" ? QStringLiteral("video") : QStringLiteral("album"));
        choose(pick);
        QCOMPARE(clips->isVisible(), material);
        QCOMPARE(form.findChild<QCheckBox*>("cueAlbum")->isVisible(), albumShown);
        QCOMPARE(form.cue().album, albumOn);
        QCOMPARE(form.findChild<QComboBox*>("cueEnd")->isVisible(), endShown);
        form.findChild<QLineEdit*>("cueName")->clear();
        QVERIFY(!form.findChild<QPushButton*>("cueSave")->isEnabled());
    }

    void rowClickStandsByOrEdits() {
        ConsoleRig rig;
        const Clip logo = rig.add(Clip{.url = rig.file("logo.png"), .section = Shelf::agency});
        rig.desk->appendCue(logo);
        rig.desk->saveCues(rig.desk->project().sequence() + QList<Cue>{Cue{.name = QStringLiteral("空环节")}});
        rig.find<QPushButton>("flowButton")->click();
        rig.settle();
        QCOMPARE(cueRows(rig)[1]->findChild<QLabel*>("cueMode")->text(), QStringLiteral("待指定"));
        cueRows(rig)[0]->findChild<QPushButton*>("cueMain")->click();
        rig.settle();
        QVERIFY(rig.desk->staged.get());
        QCOMPARE(rig.desk->staged->value().cue->id, rig.desk->project().sequence()[0].id);
        QVERIFY(cueRows(rig)[0]->findChild<QLabel*>("cueStandby"));

        cueRows(rig)[1]->findChild<QPushButton*>("cueMain")->click();
        rig.settle();
        auto* panel = rig.find<FlowPanel>("flowPanel");
        QVERIFY(panel->editing());
        auto* form = panel->findChild<QDialog*>("cueForm");
        QVERIFY(form);
        auto* clip = form->findChild<QComboBox*>("cueClip");
        clip->setCurrentIndex(1);
        form->findChild<QLineEdit*>("cueName")->setText(QStringLiteral("入场"));
        form->findChild<QPushButton*>("cueSave")->click();
        rig.settle();
        const Cue edited = rig.desk->project().sequence()[1];
        QCOMPARE(edited.name, QStringLiteral("入场"));
        QCOMPARE(edited.clipID, std::optional(logo.id));
        QCOMPARE(edited.shelf, std::optional(Shelf::agency));
    }
};

QTEST_MAIN(LibraryPanelsTest)
#include "tst_library_panels.moc"
