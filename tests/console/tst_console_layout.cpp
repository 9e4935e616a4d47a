/*
 * Checks the console window together with the desk behind it: each test builds its own ConsoleRig,
 * changes the desk or the console's state, and reads the outcome from widgets and state. Data goes
 * both ways, since desk values open regions and sheets, while clicks and dismissed sheets write
 * back to the desk. Tests call settle between a change and the look at its result, so that the
 * window has followed. Widgets are found by object name, so renaming one in the interface breaks
 * the lookups here.
 */
#include "console/ConsoleRig.h"
#include "kit/FittedLabel.h"
#include "kit/SymbolText.h"
#include "tools/ShowChecks.h"
#include "tools/VenuePanel.h"

#include <QDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>

// The console's frame: which regions stand when, its two strips, its sheets
// and the handlers that follow the controller.
class ConsoleLayoutTest : public QObject {
    Q_OBJECT
  private slots:
    // The expected column lists region names split by spaces, and a region it leaves out must be
    // hidden. The word shelves is no object name: it stands for shelfTools and assets, which come
    // and go together.
    void regionsStandExactlyUnderTheirConditions_data() {
        QTest::addColumn<int>("projects");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<QString>("sound");   // "hold", "checking", "picture" or empty
        QTest::addColumn<QString>("banner");  // "note", "message" or empty
        QTest::addColumn<bool>("drawing");
        QTest::addColumn<bool>("rafflePage");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<bool>("flow");
        QTest::addColumn<bool>("large");
        // Expected: projectStrip soundStrip messageBanner takeBar rafflePanel flowPanel shelfTools+assets
        QTest::addColumn<QString>("expected");

        QTest::newRow("fresh start") << 1 << true << ""
                                     << "" << false << false << false << false << false << "takeBar shelves";
        // Safe mode keeps the project strip away even with two projects. The next two rows show
        // that the strip needs both a second project and direct mode.
        QTest::newRow("two projects, safe mode")
            << 2 << true << ""
            << "" << false << false << false << false << false << "takeBar shelves";
        QTest::newRow("two projects, direct")
            << 2 << false << ""
            << "" << false << false << false << false << false << "projectStrip takeBar shelves";
        QTest::newRow("one project, direct") << 1 << false << ""
                                             << "" << false << false << false << false << false << "takeBar shelves";
        QTest::newRow("sound hold") << 1 << true << "hold"
                                    << "" << false << false << false << false << false << "soundStrip takeBar shelves";
        QTest::newRow("sound check") << 1 << true << "checking"
                                     << "" << false << false << false << false << false << "soundStrip takeBar shelves";
        QTest::newRow("picture only") << 1 << true << "picture"
                                      << "" << false << false << false << false << false
                                      << "soundStrip takeBar shelves";
        QTest::newRow("progress note") << 1 << true << ""
                                       << "note" << false << false << false << false << false
                                       << "messageBanner takeBar shelves";
        QTest::newRow("message") << 1 << true << ""
                                 << "message" << false << false << false << false << false
                                 << "messageBanner takeBar shelves";
        QTest::newRow("drawing hides the standby bar") << 1 << true << ""
                                                       << "" << true << false << false << false << false << "shelves";
        // Drawing outranks foreign: the standby bar stays away here, while the same settings
        // without drawing, two rows down, show it beside the raffle panel.
        QTest::newRow("drawing wins over another wedding")
            << 2 << true << ""
            << "" << true << true << true << false << false << "rafflePanel";
        QTest::newRow("raffle page") << 1 << true << ""
                                     << "" << false << true << false << false << false << "rafflePanel";
        QTest::newRow("raffle page, another wedding live")
            << 2 << true << ""
            << "" << false << true << true << false << false << "takeBar rafflePanel";
        QTest::newRow("running order") << 1 << true << ""
                                       << "" << false << false << false << true << false << "takeBar flowPanel";
        QTest::newRow("large monitor") << 1 << true << ""
                                       << "" << false << false << false << false << true << "takeBar";
        // The large monitor wins over the running order: flow is set, yet flowPanel must stay
        // hidden.
        QTest::newRow("large monitor, running order") << 1 << true << ""
                                                      << "" << false << false << false << true << true << "takeBar";
    }
    void regionsStandExactlyUnderTheirConditions() {
        QFETCH(int, projects);
        QFETCH(bool, safe);
        QFETCH(QString, sound);
        QFETCH(QString, banner);
        QFETCH(bool, drawing);
        QFETCH(bool, rafflePage);
        QFETCH(bool, foreign);
        QFETCH(bool, flow);
        QFETCH(bool, large);
        QFETCH(QString, expected);

        ConsoleRig rig;
        Desk& desk = *rig.desk;
        // With a single project other stays null, so a row that sets foreign needs projects above
        // 1 to name a real one.
        QUuid other;
        if (projects > 1) other = rig.addProject(QStringLiteral("第二场"), false);
        desk.safeMode = safe;
        if (sound == "hold") desk.soundHold = QStringLiteral("声音输出待确认，播放位置已保留。");
        if (sound == "checking") desk.checkingSound = true;
        if (sound == "picture") desk.pictureOnly = true;
        if (banner == "note") desk.progressNote = QStringLiteral("正在打包…");
        if (banner == "message") desk.message = QStringLiteral("已加入本场流程 · 开场");
        if (drawing) desk.raffleShow = RaffleShow{.phase = RaffleShow::Phase::rolling};
        if (foreign) desk.liveProjectID = other;
        // The desk values settle first and the view flags are set after, because a change on the
        // desk can itself set rafflePage, flow or largeMonitor. In the other order a handler could
        // overwrite what the row asked for.
        rig.settle();
        rig.console->change([&](ConsoleState& state) {
            state.rafflePage = rafflePage;
            state.flow = flow;
            state.largeMonitor = large;
        });
        rig.settle();

        const QStringList want = expected.split(' ', Qt::SkipEmptyParts);
        // Comparing shown with contains tests both directions, so an extra region fails as much as
        // a missing one, and the failure message names it.
        for (const char* region :
             {"projectStrip", "soundStrip", "messageBanner", "takeBar", "rafflePanel", "flowPanel"})
            QVERIFY2(rig.shown(region) == want.contains(QLatin1String(region)), region);
        QCOMPARE(rig.shown("shelfTools"), want.contains("shelves"));
        QCOMPARE(rig.shown("assets"), want.contains("shelves"));
        // The monitor stands whenever the raffle panel does not.
        QCOMPARE(rig.shown("monitor"), !want.contains("rafflePanel"));
        QVERIFY(rig.shown("headerBar") && rig.shown("statusRow") && rig.shown("footer"));
    }

    // One strip serves three states, tested from the strongest down: a hold, a running check, then
    // picture only. The text and the two buttons must follow each change.
    void soundStripSaysWhatHoldsTheSound() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        desk.outputName = QStringLiteral("HdmiOut");
        desk.soundHold = QStringLiteral("声音输出待确认，播放位置已保留。");
        desk.checkingSound = true;
        rig.settle();
        auto* text = rig.find<SymbolText>("soundStripText");
        // The hold's own sentence wins over both fixed texts.
        QCOMPARE(text->text(), QStringLiteral("声音输出待确认，播放位置已保留。"));
        QVERIFY(!rig.shown("retrySound"));
        QVERIFY(rig.shown("continuePicture"));

        // checkingSound is still true, so clearing the hold alone must bring up the checking text.
        desk.soundHold = std::nullopt;
        rig.settle();
        QCOMPARE(text->text(), QStringLiteral("正在检查声音输出…"));
        QCOMPARE(text->symbol(), QStringLiteral("speaker.badge.exclamationmark"));

        desk.checkingSound = false;
        desk.pictureOnly = true;
        rig.settle();
        QCOMPARE(text->text(), QStringLiteral("本条视频仅播画面"));
        QCOMPARE(text->symbol(), QStringLiteral("speaker.slash.fill"));
        QVERIFY(!rig.shown("continuePicture"));
        QVERIFY(rig.shown("retrySound"));
        QCOMPARE(rig.text("retrySound"), QStringLiteral("用「HdmiOut」恢复原声"));
    }

    // However long the text, the banner and the sound strip stay two lines
    // high; the text is cut with "…" and shown whole as the tooltip.
    void stripsHoldTwoLinesAtMost_data() {
        QTest::addColumn<QString>("strip");
        QTest::addColumn<QString>("text");
        QTest::newRow("banner") << "messageBanner"
                                << "messageText";
        QTest::newRow("sound strip") << "soundStrip"
                                     << "soundStripText";
    }
    void stripsHoldTwoLinesAtMost() {
        QFETCH(QString, strip);
        QFETCH(QString, text);
        ConsoleRig rig;
        QString sentence;
        // Rounds 0 to 9 add 8 characters each and rounds 10 to 49 add 9, which makes 80 + 360 =
        // 440 and meets the check below.
        for (int i = 0; i < 50; ++i) sentence += QStringLiteral("文件%1无法读取，").arg(i);
        QVERIFY(sentence.size() > 400);
        if (strip == "messageBanner")
            rig.desk->message = sentence;
        else
            rig.desk->soundHold = sentence;
        rig.settle();
        QVERIFY(rig.shown(strip));
        auto* label = rig.find<SymbolText>(text)->findChild<FittedLabel*>();
        QVERIFY(label);
        const int line = label->fontMetrics().lineSpacing();
        // The limit grows with the font: a line spacing of 16 allows 2 * 17 + 16 + 2 = 52 pixels.
        QVERIFY2(rig.find(strip)->height() <= 2 * (line + 1) + 16 + 2,
                 qPrintable(QString::number(rig.find(strip)->height())));
        QVERIFY(label->text().endsWith(QStringLiteral("…")));
        // The label puts the line break into its own text, so one newline means exactly two lines.
        // The tooltip must hold the uncut sentence.
        QCOMPARE(label->text().count('\n'), 1);
        QCOMPARE(label->toolTip(), sentence);

        // A short text shows whole, on one line, without a tooltip.
        if (strip == "messageBanner")
            rig.desk->message = QStringLiteral("已恢复至待播，请核对后切出。");
        else
            rig.desk->soundHold = QStringLiteral("声音输出待确认，播放位置已保留。");
        rig.settle();
        // The label found earlier is used again, so the strip has to keep its widget when the text
        // changes. A tooltip left over from the long sentence would fail here.
        QVERIFY(!label->text().contains(QStringLiteral("…")) && label->toolTip().isEmpty());
    }

    // Titles and notes too long for the standby bar and the transport bar end
    // in "…" within their room, never cut through a glyph; the tooltip holds them whole.
    void longTitlesAreElided() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        QString title, note;
        for (int i = 0; i < 30; ++i) {
            title += QStringLiteral("新人入场视频");
            note += QStringLiteral("主持人口播词");
        }
        const Clip clip = rig.goLive(Clip{.url = rig.file("photo.jpg"), .label = title});
        // The clip label and the cue name hold the same text, so the loop below need not know
        // which of them a title label shows.
        desk.staged = Target{.project = rig.projectID(), .clip = clip, .cue = Cue{.name = title, .note = note}};
        rig.settle();
        for (const QString name : {"takeTitle", "takeNote", "footerTitle"}) {
            auto* label = rig.find<FittedLabel>(name);
            QVERIFY(label && label->isVisibleTo(rig.console.get()));
            QVERIFY2(label->text().endsWith(QStringLiteral("…")), qPrintable(name));
            // Ending in "…" does not prove a fit by itself, so the width of the shown text is
            // measured against the room inside the label.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(name));
            QCOMPARE(label->toolTip(), label->fullText());
            QVERIFY(label->fullText() == title || label->fullText() == note);
        }
        QVERIFY(rig.console->width() <= 1160);
    }

    // The sidebar and the grid show a scroll bar only while something scrolls.
    void scrollBarsOnlyWhenSomethingScrolls() {
        ConsoleRig rig;
        // With a single card on the shelf nothing has to scroll, so both bars must be hidden at
        // first.
        rig.add(Clip{.url = rig.file("one.png"), .section = Shelf::image});
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::image; });
        rig.settle();
        auto* grid = rig.find<QScrollArea>("assetScroll");
        auto* sidebar = rig.find<QScrollArea>("sidebarColumn");
        QVERIFY(!grid->verticalScrollBar()->isVisible());
        QVERIFY(!sidebar->verticalScrollBar()->isVisible());

        rig.desk->library.modify([&](LibraryState& state) {
            for (int i = 0; i < 60; ++i)
                state.projects.front().clips
                    << Clip{.url = rig.file(QStringLiteral("p%1.png").arg(i)), .section = Shelf::image};
        });
        // The shelf now holds 61 cards, more than a window this low can show at once.
        rig.console->resize(1160, 655);
        rig.settle();
        // The scroll range comes out of the layout, which may take further rounds of the event
        // loop, so this waits instead of checking once.
        QTRY_VERIFY(grid->verticalScrollBar()->isVisible() && grid->verticalScrollBar()->maximum() > 0);
        // Whether the sidebar overflows at this height depends on fonts and style, so its bar is
        // compared with its own range and not with a fixed answer.
        QCOMPARE(sidebar->verticalScrollBar()->isVisible(), sidebar->verticalScrollBar()->maximum() > 0);
    }

    // The cut button stays where it is when a video goes live and its progress row shows.
    void cutButtonStaysFromStandbyToCut() {
        ConsoleRig rig;
        rig.console->resize(1280, 800);
        Desk& desk = *rig.desk;
        const Clip photo = rig.add(Clip{.url = rig.file("p.png"), .section = Shelf::image});
        desk.staged = Target{.project = rig.projectID(), .clip = photo};
        rig.settle();
        QVERIFY(rig.shown("takeCut") && !rig.shown("progressRow"));
        // The position is taken relative to the console, so a shift of any parent in between shows
        // up too. The size is part of the rectangle, so the button may not grow or shrink either.
        const auto place = [&] {
            QWidget* cut = rig.find("takeCut");
            return QRect(cut->mapTo(rig.console.get(), QPoint(0, 0)), cut->size());
        };
        const QRect standing = place();

        // The live video brings up the progress row. The photo is then staged again, so that both
        // measurements have the same clip on standby.
        rig.goLive(Clip{.url = rig.file("v.mp4"), .section = Shelf::video});
        desk.duration = 8;
        desk.staged = Target{.project = rig.projectID(), .clip = photo};
        rig.settle();
        QVERIFY(rig.shown("progressRow") && rig.shown("takeCut"));
        QCOMPARE(place(), standing);
    }

    // A message coming and going moves none of the raffle panel's controls.
    void bannerTakesNoRoomFromTheRafflePanel() {
        ConsoleRig rig;
        rig.console->resize(1280, 800);
        rig.console->change([](ConsoleState& s) { s.rafflePage = true; });
        rig.settle();
        QVERIFY(rig.shown("rafflePanel") && !rig.shown("messageBanner"));
        // The panel's own rectangle is in the list, so it may not shrink to make room for the
        // banner even if the controls inside it stay put.
        const auto places = [&] {
            QList<QRect> found;
            for (const char* name : {"nextStep", "stepPicker", "rafflePanel"}) {
                QWidget* control = rig.find(QString::fromLatin1(name));
                found << QRect(control->mapTo(rig.console.get(), QPoint(0, 0)), control->size());
            }
            return found;
        };
        const QList<QRect> before = places();
        // One message has 4 characters and the other 7 * 20 = 140, so neither a short nor a long
        // banner may move anything.
        for (const QString& text :
             {QStringLiteral("已保存。"), QString(QStringLiteral("很长的一句话，")).repeated(20)}) {
            rig.desk->message = text;
            rig.settle();
            QVERIFY(rig.shown("messageBanner"));
            QCOMPARE(places(), before);
        }
        rig.desk->message = std::nullopt;
        rig.settle();
        QCOMPARE(places(), before);
    }

    // progressNote and message share one banner, and the note wins while both are set. Closing
    // must therefore clear the message hidden behind the note and leave the note standing.
    void bannerCloseClearsOnlyTheMessage() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        desk.progressNote = QStringLiteral("正在打包项目…");
        desk.message = QStringLiteral("部分文件不适用于当前分区，请检查文件类型。");
        rig.settle();
        auto* text = rig.find<SymbolText>("messageText");
        QCOMPARE(text->text(), QStringLiteral("正在打包项目…"));

        QTest::mouseClick(rig.find<QAbstractButton>("messageClose"), Qt::LeftButton);
        rig.settle();
        QVERIFY(!desk.message.get());
        QCOMPARE(desk.progressNote.get(), std::optional(QStringLiteral("正在打包项目…")));
        QVERIFY(rig.shown("messageBanner"));
        QCOMPARE(text->text(), QStringLiteral("正在打包项目…"));

        // The click cleared the message and now the note goes too, so nothing is left to show. A
        // message that had survived the click would surface here.
        desk.progressNote = std::nullopt;
        rig.settle();
        QVERIFY(!rig.shown("messageBanner"));

        desk.message = QStringLiteral("已恢复至待播，请核对后切出。");
        rig.settle();
        QCOMPARE(text->text(), QStringLiteral("已恢复至待播，请核对后切出。"));
        QTest::mouseClick(rig.find<QAbstractButton>("messageClose"), Qt::LeftButton);
        rig.settle();
        QVERIFY(!rig.shown("messageBanner"));
    }

    // When such values arrive later, they enlarge the monitor or open the raffle page, as the
    // tests below show. Found at the start, they must count as the starting point and not as a
    // change.
    void handlersNeverFireOnFirstShow() {
        // A web page already live and a raffle show already up when the window opens.
        ConsoleRig rig([](ConsoleRig& r) {
            r.goLive(Clip{.url = QUrl(QStringLiteral("https://example.com/")), .section = Shelf::web});
            r.desk->raffleShow = RaffleShow{};
        });
        rig.settle();
        QVERIFY(!rig.console->state().largeMonitor);
        QVERIFY(!rig.console->state().rafflePage);
    }

    // The section being entered or left decides: going live with a web clip enlarges the monitor,
    // leaving it for an image shrinks it, and going from image to video touches nothing.
    void liveWebPageEnlargesTheMonitorAndLeavingShrinksIt() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        const Clip photo = rig.add(Clip{.url = rig.file("a.jpg"), .section = Shelf::image});
        const Clip page = rig.goLive(Clip{.url = QUrl(QStringLiteral("https://example.com/")), .section = Shelf::web});
        rig.settle();
        QVERIFY(rig.console->state().largeMonitor);
        QVERIFY(!rig.shown("assets"));

        desk.liveID = photo.id;
        rig.settle();
        QVERIFY(!rig.console->state().largeMonitor);

        // Enlarged by hand, a change between two other shelves leaves it so.
        const Clip other = rig.add(Clip{.url = rig.file("b.mp4"), .section = Shelf::video});
        // The monitor has just shrunk, so this click is what enlarges it, and the next change of
        // liveID must not undo that.
        QTest::mouseClick(rig.find<QAbstractButton>("enlargeMonitor"), Qt::LeftButton);
        rig.settle();
        QVERIFY(rig.console->state().largeMonitor);
        desk.liveID = other.id;
        rig.settle();
        QVERIFY(rig.console->state().largeMonitor);
        Q_UNUSED(page);
    }

    void shelfOrProjectChangeClearsSelectionAndShrinks_data() {
        QTest::addColumn<bool>("project");
        QTest::newRow("shelf") << false;
        QTest::newRow("project") << true;
    }
    void shelfOrProjectChangeClearsSelectionAndShrinks() {
        QFETCH(bool, project);
        ConsoleRig rig;
        const Clip photo = rig.add(Clip{.url = rig.file("a.jpg"), .section = Shelf::album});
        const QUuid other = rig.addProject(QStringLiteral("第二场"), false);
        rig.settle();
        // Selection, managing and the large monitor are all set, so that each reset has something
        // to undo.
        rig.console->change([&](ConsoleState& state) {
            state.selection = {{photo.id}, photo.id};
            state.managing = true;
            state.largeMonitor = true;
        });
        rig.settle();
        // Makes sure the selection survived the settle; otherwise the empty one expected below
        // would prove nothing.
        QCOMPARE(rig.console->state().selection.ids.size(), 1);

        if (project)
            rig.desk->select(other);
        else
            rig.console->change([](ConsoleState& state) { state.shelf = Shelf::image; });
        rig.settle();
        QCOMPARE(rig.console->state().selection, AssetSelection{});
        QVERIFY(!rig.console->state().managing);
        QVERIFY(!rig.console->state().largeMonitor);
    }

    // The selection follows which clips are on the shelf but not their order, and the anchor
    // outlives its card.
    void clipsLeavingTheShelfLeaveTheSelection() {
        ConsoleRig rig;
        const Clip a = rig.add(Clip{.url = rig.file("a.jpg"), .section = Shelf::album});
        const Clip b = rig.add(Clip{.url = rig.file("b.jpg"), .section = Shelf::album});
        const Clip c = rig.add(Clip{.url = rig.file("c.jpg"), .section = Shelf::album});
        rig.settle();
        rig.console->change([&](ConsoleState& state) { state.selection = {{a.id, b.id}, b.id}; });
        rig.settle();

        // Reordering keeps both selected.
        rig.desk->library.modify(
            [&](LibraryState& state) { std::swap(state.projects[0].clips[0], state.projects[0].clips[2]); });
        // The clips now stand as c, b, a, while the selection must still read a, b: it keeps its
        // own order and is not sorted by the shelf.
        rig.settle();
        QCOMPARE(rig.console->state().selection.ids, (QList<QUuid>{a.id, b.id}));

        // Removing the anchor's card drops it from the ids but keeps the anchor.
        rig.desk->library.modify([&](LibraryState& state) {
            state.projects[0].clips.removeIf([&](const Clip& x) { return x.id == b.id; });
        });
        rig.settle();
        QCOMPARE(rig.console->state().selection.ids, QList<QUuid>{a.id});
        // The anchor now names a card that is off the shelf. A later shift click then acts as if
        // there were no anchor, as the click rule tests expect.
        QCOMPARE(rig.console->state().selection.anchor, std::optional(b.id));
        Q_UNUSED(c);
    }

    void raffleShowOpensTheRafflePageAndClearingDoesNotLeaveIt() {
        ConsoleRig rig;
        // The running order is opened beforehand, so that the raffle show can be seen to close it.
        rig.console->change([](ConsoleState& state) { state.flow = true; });
        rig.settle();
        rig.desk->liveProjectID = rig.projectID();
        rig.desk->raffleShow = RaffleShow{};
        rig.settle();
        QVERIFY(rig.console->state().rafflePage);
        QVERIFY(!rig.console->state().flow);
        QVERIFY(rig.shown("rafflePanel"));

        // The end of the show is a change too, but it must not switch the page under the user.
        rig.desk->raffleShow = std::nullopt;
        rig.desk->liveProjectID = std::nullopt;
        rig.settle();
        QVERIFY(rig.console->state().rafflePage);
    }

    // Each sheet hangs on a value in the console state or on the desk. Setting the value opens the
    // dialog, rejecting the dialog resets the value, and clearing the value from outside closes
    // the dialog.
    void sheetsOpenFromTheirValueAndDismissingClearsIt() {
        ConsoleRig rig;
        Desk& desk = *rig.desk;
        rig.console->change([](ConsoleState& state) { state.checks = true; });
        rig.settle();
        auto* checks = rig.console->findChild<QDialog*>("showChecks");
        QVERIFY(checks && checks->isVisible());
        checks->reject();
        rig.settle();
        QVERIFY(!rig.console->state().checks);
        // The dismissed dialog must be gone from the console's children, not merely hidden.
        QVERIFY(!rig.console->findChild<QDialog*>("showChecks"));

        // A controller value opens its sheet; dismissing sets it back to none.
        desk.inspection = Target{.project = rig.projectID(), .clip = Clip{.url = QUrl("https://example.com/")}};
        rig.settle();
        auto* web = rig.console->findChild<QDialog*>("webCheck");
        QVERIFY(web && web->isVisible());
        web->reject();
        rig.settle();
        QVERIFY(!desk.inspection.get());

        // One sheet at a time: the rehearsal waits for the editor to close.
        const Clip deck = rig.add(Clip{.url = rig.file("d.pdf"), .section = Shelf::slides});
        // Both values are set before the settle, and the trial is the one that opens. Rejecting it
        // clears drillClip; editing is still set, so the editor then opens in its turn.
        rig.console->change([&](ConsoleState& state) { state.editing = deck; });
        desk.drillClip = deck;
        rig.settle();
        QVERIFY(rig.console->findChild<QDialog*>("slideTrial"));
        QVERIFY(!rig.console->findChild<QDialog*>("clipEditor"));
        rig.console->findChild<QDialog*>("slideTrial")->reject();
        rig.settle();
        QVERIFY(!desk.drillClip.get());
        QVERIFY(rig.console->findChild<QDialog*>("clipEditor"));

        // The value going away closes its sheet without a dismissal of its own.
        rig.console->change([](ConsoleState& state) { state.editing = std::nullopt; });
        rig.settle();
        // A dialog can be hidden before it is deleted, so either state passes, and the check waits
        // until one of them holds.
        QTRY_VERIFY(!rig.console->findChild<QDialog*>("clipEditor") ||
                    !rig.console->findChild<QDialog*>("clipEditor")->isVisible());
    }

    // The test stores no venue settings, so the panel must fall back to an empty venue, a 16:9
    // ratio and no inset.
    void venueSheetOpensWithTheProjectsSettingsOrTheirDefaults() {
        ConsoleRig rig;
        rig.console->change([](ConsoleState& state) { state.config = true; });
        rig.settle();
        auto* venue = rig.console->findChild<VenuePanel*>("venuePanel");
        QVERIFY(venue);
        QCOMPARE(venue->venue(), QString());
        QCOMPARE(venue->ratio(), 16.0 / 9.0);
        QCOMPARE(venue->inset(), 0.0);
    }

    void checkActionGoesToTheClipsShelfAndItsTool() {
        ConsoleRig rig;
        const Clip deck = rig.add(Clip{.url = rig.file("deck.pdf"), .section = Shelf::slides});
        const Clip photo = rig.add(Clip{.url = rig.file("p.jpg"), .section = Shelf::image});
        // All four flags start true, so that checkAction can be seen to clear each of them.
        rig.console->change([](ConsoleState& state) {
            state.checks = true;
            state.rafflePage = true;
            state.flow = true;
            state.largeMonitor = true;
        });
        rig.settle();

        // The clip's section decides which tool follows: slides start the drill, a web page goes
        // to standby, and an image opens the editor. In each case the shelf changes to that
        // section.
        rig.console->checkAction(deck);
        rig.settle();
        const ConsoleState& state = rig.console->state();
        QVERIFY(!state.checks && !state.rafflePage && !state.flow && !state.largeMonitor);
        QCOMPARE(state.shelf, Shelf::slides);
        QCOMPARE(state.drill->id, deck.id);

        const Clip page = rig.add(Clip{.url = QUrl(QStringLiteral("https://example.com/")), .section = Shelf::web});
        rig.console->checkAction(page);
        rig.settle();
        QCOMPARE(rig.console->state().shelf, Shelf::web);
        QCOMPARE(rig.desk->staged->value().clip.id, page.id);  // the page waits on standby

        rig.console->checkAction(photo);
        rig.settle();
        QCOMPARE(rig.console->state().shelf, Shelf::image);
        QCOMPARE(rig.console->state().editing->id, photo.id);
    }

    void checkRowButtonsCloseTheCheckAndRouteTheClip() {
        ConsoleRig rig;
        const Clip page = rig.add(Clip{.url = QUrl(QStringLiteral("https://example.com/")), .section = Shelf::web});
        // filePath only composes a path and creates no file, so the check finds this clip's file
        // missing.
        const Clip gone = rig.add(Clip{.url = QUrl::fromLocalFile(rig.dir.filePath("gone.jpg"))});
        // Opens the check anew for each press, because a press closes it, and waits for the old
        // dialog to go so that the next lookup cannot find it. Rows follow the order in which the
        // clips were added: page is row 0 and gone is row 1.
        const auto pressRow = [&](int index) {
            rig.console->change([](ConsoleState& state) { state.checks = true; });
            rig.settle();
            auto* checks = rig.console->findChild<ShowChecks*>("showChecks");
            QVERIFY(checks);
            // The check may still be running when its sheet appears, so the row buttons are looked
            // up only after it reports done.
            QTRY_VERIFY(checks->done());
            QTest::mouseClick(checks->findChildren<QPushButton*>("rowButton").at(index), Qt::LeftButton);
            rig.settle();
            QVERIFY(!rig.console->state().checks);
            QTRY_VERIFY(!rig.console->findChild<ShowChecks*>("showChecks"));
        };
        pressRow(0);
        QCOMPARE(rig.desk->staged->value().clip.id, page.id);
        const QUrl found = rig.file("found.jpg");
        // The answer has to be in place before the press, since the row's request for a file is
        // answered from this list.
        rig.dialogs->answers = {QList<QUrl>{found}};
        pressRow(1);  // "定位": the missing file is relinked
        // The id stays while the url changes: the clip is relinked where it stands and not
        // replaced by a new one.
        QCOMPARE(rig.desk->project().clips[1].id, gone.id);
        QCOMPARE(rig.desk->project().clips[1].url, found);
    }
};

// These tests build real widgets, so they need the application object that QTEST_MAIN sets up.
QTEST_MAIN(ConsoleLayoutTest)
#include "tst_console_layout.moc"
