/*
 * Drives the asset grid through synthetic clicks, keys and drag events, then checks the console's
 * state, the desk's project and staged clip, and what the cards display. Each test builds its own
 * ConsoleRig, so no clips, files or selection carry over from one test or data row to the next.
 * The usual path is to add clips, pick a shelf through the console state, call settle(), act on a
 * card or control, settle again and compare. Cards are looked up again through tiles() after most
 * changes, because the set on show follows the shelf and the project. Results that arrive later,
 * such as imports, covers and film lengths, are polled with the QTRY macros instead of being read
 * once.
 */
#include "console/AssetGrid.h"
#include "console/ConsoleRig.h"
#include "console/Tile.h"
#include "media/MediaFiles.h"
#include "tools/ClipEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QWidgetAction>

// The material library's grid driven as the operator does: clicks with keys
// held, shortcuts, drops of real files and the cards' menus.
class AssetGridTest : public QObject {
    Q_OBJECT

    static QList<Tile*> tiles(ConsoleRig& rig) { return rig.find<AssetGrid>("assets")->tiles(); }
    // The event goes to the tile itself, at a point near its top left corner. Without the explicit
    // point QTest would press the centre of the widget.
    static void click(Tile* tile, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(tile, Qt::LeftButton, keys, QPoint(20, 20));
    }
    // Writes a real picture into the rig's folder and returns its file URL. The suffix of the name
    // decides the format, and a name with a folder in it needs that folder to exist first, since
    // QImage::save creates none.
    static QUrl photo(ConsoleRig& rig, const QString& name) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(rig.dir.filePath(name));
        return QUrl::fromLocalFile(rig.dir.filePath(name));
    }
    // Writes a real film so that its length and cover can be read. If that fails, a warning is
    // printed and the URL is returned all the same, so the test stops later, at the check that
    // needed the film.
    static QUrl movie(ConsoleRig& rig, const QString& name, double seconds = 2) {
        if (!media_files::countingMovie(rig.dir.filePath(name), seconds, false)) qWarning("ffmpeg failed");
        return QUrl::fromLocalFile(rig.dir.filePath(name));
    }
    // As the window system delivers it: the drop goes to the widget that took
    // the drag's entry. The source offers a move, as a file manager does; the
    // action it is told back is returned.
    static Qt::DropAction drop(QWidget* target, const QList<QUrl>& urls) {
        // The three events hold a pointer to this object, which dies when the helper returns. A
        // target therefore has to take the URLs out while it handles the drop, even if it reads
        // the files later.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(30, 30);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        // Shift is the usual request for a move, and the offer includes one. A copy coming back
        // therefore shows that the target chose it, not that the event merely kept its proposal.
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent dropped(at, offered, &data, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(target, &dropped);
        // The event carries a drop action even when nobody takes it, so acceptance is checked
        // first and a refusal is reported as IgnoreAction.
        return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
    }
    // A widget gets the keyboard focus only while its window is active, and activation takes time
    // on most window systems. Hence the wait comes between activateWindow() and setFocus().
    static void focusConsole(ConsoleRig& rig) {
        rig.console->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.console.get()));
        rig.console->setFocus();
    }
    // Compares channel by channel and ignores alpha. With a tolerance of 6, a red of 224 matches
    // 230 but not 231, which leaves room for rounding when a picture is scaled or blended.
    static bool near(const QColor& a, const QColor& b, int within) {
        return qAbs(a.red() - b.red()) <= within && qAbs(a.green() - b.green()) <= within &&
               qAbs(a.blue() - b.blue()) <= within;
    }
    // Makes failure messages readable: a rectangle at 8,10 that is 40 wide and 16 high becomes
    // "8,10 40x16".
    static QString rectText(const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    // Returns object names in menu order; the visible text serves only as a filter. A heading
    // drawn by a widget action has no text of its own and drops out, while an entry with text but
    // no object name would appear as an empty string and fail the comparison.
    static QStringList menuTitles(QMenu* menu) {
        QStringList all;
        for (QAction* item : menu->actions())
            if (!item->isSeparator() && !item->text().isEmpty()) all << item->objectName();
        return all;
    }

  private slots:
    void clicksChooseOrSelect() {
        ConsoleRig rig;
        QList<Clip> clips;
        for (int i = 0; i < 4; ++i)
            clips << rig.add(Clip{.url = photo(rig, QStringLiteral("p%1.png").arg(i)), .section = Shelf::album});
        rig.settle();
        QCOMPARE(tiles(rig).size(), 4);

        // With no key held and multi-select off, a click both selects the card and stages its
        // clip.
        click(tiles(rig)[1]);
        rig.settle();
        QCOMPARE(rig.console->state().selection.ids, QList<QUuid>{clips[1].id});
        QVERIFY(!rig.console->state().managing);
        QVERIFY(rig.desk->staged.get());
        QCOMPARE(rig.desk->staged->value().clip.id, clips[1].id);

        // Shift extends the selection from the card clicked before, so index 1 to index 3 gives
        // three ids. It also turns multi-select on and leaves the staged clip alone.
        click(tiles(rig)[3], Qt::ShiftModifier);
        rig.settle();
        QCOMPARE(rig.console->state().selection.ids.size(), 3);
        QVERIFY(rig.console->state().managing);
        QCOMPARE(rig.desk->staged->value().clip.id, clips[1].id);
        // The middle card was never clicked itself; its filled mark shows that the range reached
        // it. Card 0 lies outside the range and keeps the empty circle.
        QCOMPARE(tiles(rig)[2]->findChild<QLabel*>("tileMark")->property("symbol").toString(),
                 QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(tiles(rig)[0]->findChild<QLabel*>("tileMark")->property("symbol").toString(),
                 QStringLiteral("circle"));

        // In multi-select mode a plain click, even with option, toggles and sends nothing.
        click(tiles(rig)[0], Qt::AltModifier);
        rig.settle();
        // Three were selected and card 0 was not, so the toggle makes four. The staged clip is
        // still the one from the first click.
        QCOMPARE(rig.console->state().selection.ids.size(), 4);
        QCOMPARE(rig.desk->staged->value().clip.id, clips[1].id);

        // Escape is handled by the console, so it needs the focus before the key is sent. One
        // press leaves multi-select and empties the selection together.
        focusConsole(rig);
        QTest::keyClick(rig.console.get(), Qt::Key_Escape);
        rig.settle();
        QVERIFY(!rig.console->state().managing);
        QVERIFY(rig.console->state().selection.ids.isEmpty());
    }

    void shortcutsLeaveTextFieldsAlone() {
        ConsoleRig rig;
        for (int i = 0; i < 3; ++i)
            rig.add(Clip{.url = photo(rig, QStringLiteral("p%1.png").arg(i)), .section = Shelf::album});
        rig.settle();
        focusConsole(rig);

        auto* seconds = rig.find<QSpinBox>("albumSeconds");
        // Select-all in a focused number field belongs to the field. If the console took it as
        // well, the three photos would be selected and multi-select would come on.
        seconds->setFocus();
        QTest::keyClick(seconds, Qt::Key_A, Qt::ControlModifier);
        rig.settle();
        QVERIFY(rig.console->state().selection.ids.isEmpty());
        QVERIFY(!rig.console->state().managing);

        // The same key, now with the focus on the console, selects the three photos. This shows
        // that the check above passed because of the focus and not because the shortcut was dead.
        rig.console->setFocus();
        QTest::keyClick(rig.console.get(), Qt::Key_A, Qt::ControlModifier);
        rig.settle();
        QCOMPARE(rig.console->state().selection.ids.size(), 3);
        QVERIFY(rig.console->state().managing);

        // The three clips are still selected here, so a Backspace that leaked out of the field
        // would have something to remove.
        seconds->setFocus();
        QTest::keyClick(seconds, Qt::Key_Backspace);
        rig.settle();
        QCOMPARE(rig.desk->project().clips.size(), 3);

        // A sheet over the console has the keys.
        rig.console->change([](ConsoleState& s) { s.checks = true; });
        rig.settle();
        QVERIFY(rig.console->findChild<QDialog*>("showChecks"));
        // The keys are sent straight to the console, past the sheet, so the console itself has to
        // ignore them. Multi-select still on means Escape did nothing, and three clips mean Delete
        // did nothing.
        QTest::keyClick(rig.console.get(), Qt::Key_Escape);
        QTest::keyClick(rig.console.get(), Qt::Key_Delete);
        rig.settle();
        QVERIFY(rig.console->state().managing);
        QCOMPARE(rig.desk->project().clips.size(), 3);
        // The sheet is closed again so that the next step tests the running order alone.
        rig.console->findChild<QDialog*>("showChecks")->reject();
        rig.settle();

        // The running order takes the column: no shortcut is handled.
        rig.console->setFocus();
        rig.console->change([](ConsoleState& s) { s.flow = true; });
        rig.settle();
        QTest::keyClick(rig.console.get(), Qt::Key_Delete);
        rig.settle();
        QCOMPARE(rig.desk->project().clips.size(), 3);
    }

    void deleteRemovesTheSelectionButNeverTheLiveClip() {
        ConsoleRig rig;
        // The live clip goes in first, so it is card 0 and counts towards the three clips expected
        // below.
        const Clip live = rig.goLive(Clip{.url = photo(rig, "live.png"), .section = Shelf::album});
        rig.add(Clip{.url = photo(rig, "a.png"), .section = Shelf::album});
        rig.add(Clip{.url = photo(rig, "b.png"), .section = Shelf::album});
        rig.settle();
        focusConsole(rig);

        QTest::keyClick(rig.console.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(rig.console.get(), Qt::Key_Delete);
        rig.settle();
        // One live clip in the selection stops the whole removal: the two others stay as well. The
        // operator gets a message, and the selection and multi-select are cleared.
        QCOMPARE(rig.desk->project().clips.size(), 3);
        QVERIFY(rig.desk->message.get());
        QVERIFY(rig.console->state().selection.ids.isEmpty());
        QVERIFY(!rig.console->state().managing);

        // Cards 1 and 2 are the clips that are not live. Control adds them one by one, and the
        // button then shows their number.
        click(tiles(rig)[1], Qt::ControlModifier);
        click(tiles(rig)[2], Qt::ControlModifier);
        rig.settle();
        QCOMPARE(rig.text("removeSelection"), QStringLiteral("移除 2"));
        // Backspace with Control removes the selection just as the plain Delete key is used above.
        // Three clips less two leaves the live one.
        QTest::keyClick(rig.console.get(), Qt::Key_Backspace, Qt::ControlModifier);
        rig.settle();
        QCOMPARE(rig.desk->project().clips.size(), 1);
        QCOMPARE(rig.desk->project().clips.front().id, live.id);
        QVERIFY(rig.shown("undoRemoval"));

        // Undo brings both clips back in one step, and with nothing left to undo the button goes
        // away.
        QTest::keyClick(rig.console.get(), Qt::Key_Z, Qt::ControlModifier);
        rig.settle();
        QCOMPARE(rig.desk->project().clips.size(), 3);
        QVERIFY(!rig.shown("undoRemoval"));

        // A card's own removal takes that card alone, whatever is selected.
        click(tiles(rig)[1], Qt::ControlModifier);
        click(tiles(rig)[2], Qt::ControlModifier);
        rig.settle();
        // The id is noted before the removal, because the cards behind the removed one move up and
        // index 2 no longer exists afterwards.
        const QUuid kept = tiles(rig)[2]->clip().id;
        tiles(rig)[1]->menu()->findChild<QAction*>("removeClip")->trigger();
        rig.settle();
        // Cards 1 and 2 are both selected, but the menu belongs to card 1. Two clips remain out of
        // three, and the last of them is the other selected one.
        QCOMPARE(rig.desk->project().clips.size(), 2);
        QCOMPARE(rig.desk->project().clips.back().id, kept);
    }

    // QtTest runs gridDrops once for each row below. The first column holds a shelf's raw value,
    // which the test turns back into a Shelf and dereferences unchecked, so a new row needs a
    // valid name.
    void gridDrops_data() {
        QTest::addColumn<QString>("shelf");
        QTest::addColumn<QStringList>("files");  // "dir/" makes a folder of two photos and a note
        QTest::addColumn<bool>("onCard");        // dropped on a card already there instead of the empty grid
        QTest::addColumn<int>("added");
        QTest::newRow("one video") << "video" << QStringList{"film.mp4"} << false << 1;
        QTest::newRow("one image") << "album" << QStringList{"one.png"} << false << 1;
        QTest::newRow("two images") << "album" << QStringList{"one.png", "two.png"} << false << 2;
        // The folder holds three files but counts as two, since the text note is not imported.
        QTest::newRow("a folder") << "album" << QStringList{"dir/"} << false << 2;
        QTest::newRow("two images on a card") << "album" << QStringList{"one.png", "two.png"} << true << 2;
    }
    void gridDrops() {
        QFETCH(QString, shelf);
        QFETCH(QStringList, files);
        QFETCH(bool, onCard);
        QFETCH(int, added);
        ConsoleRig rig;
        const Shelf target = *shelfFromRawValue(shelf);
        rig.console->change([&](ConsoleState& s) { s.shelf = target; });
        // Gives the drop a card to land on. This clip is counted in before, so the row with two
        // images on a card goes from 1 to 3.
        if (onCard) rig.add(Clip{.url = photo(rig, "there.png"), .section = target});
        rig.settle();
        const qsizetype before = rig.desk->project().items(target).size();
        QList<QUrl> urls;
        for (const QString& name : files) {
            if (name.endsWith(".mp4")) {
                urls << movie(rig, name);
            } else if (name.endsWith('/')) {
                // The folder has to exist before the photos are saved into it.
                QDir(rig.dir.path()).mkpath("dir");
                photo(rig, "dir/a.png");
                photo(rig, "dir/b.png");
                rig.file("dir/notes.txt");
                urls << QUrl::fromLocalFile(rig.dir.filePath("dir"));
            } else {
                urls << photo(rig, name);
            }
        }
        // Taken as a copy: the files stay where they are.
        QCOMPARE(drop(onCard ? static_cast<QWidget*>(tiles(rig).front()) : rig.find("assets"), urls), Qt::CopyAction);
        // The drop only starts the import; the clips arrive later, so the count is polled.
        QTRY_COMPARE(rig.desk->project().items(target).size(), before + added);
        rig.settle();
        // There is one card for each clip on the shelf, the one that was there before included.
        QCOMPARE(tiles(rig).size(), before + added);
    }

    void aDropKeepsTheProjectAndShelfOfItsMoment() {
        ConsoleRig rig;
        const QUuid first = rig.projectID();
        const QUuid other = rig.addProject("第二场", false);
        // The file is ready before the drop, so nothing slow comes between the drop and the switch
        // that follows.
        const QUrl image = photo(rig, "one.png");
        drop(rig.find("assets"), {image});
        // Project and shelf change straight after the drop, before the event loop runs again. An
        // import that looked up the current project or shelf on completion would put the photo in
        // the wrong place.
        rig.desk->select(other);
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::image; });
        // The first project is read from the library directly, since project() now means the other
        // one. The photo has to be on the album shelf, the one that was open when it was dropped.
        QTRY_COMPARE(rig.desk->library->projects.front().items(Shelf::album).size(), 1);
        QCOMPARE(rig.desk->library->projects.front().id, first);
        QVERIFY(rig.desk->project().clips.isEmpty());
    }

    // A clip whose file is replaced gets its new cover: the card's loader
    // starts again whenever the clip changes.
    void aReplacedFileShowsItsNewCover() {
        ConsoleRig rig;
        const auto coloured = [&](const QString& name, QColor colour) {
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(colour);
            image.save(rig.dir.filePath(name));
            return QUrl::fromLocalFile(rig.dir.filePath(name));
        };
        // The returned clip is kept because its id is what ties the later update to the same card.
        Clip clip = rig.add(Clip{.url = coloured("red.png", Qt::red), .section = Shelf::image});
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::image; });
        rig.settle();
        // While no cover is loaded this gives an invalid colour, which equals neither red nor
        // blue. The polling below therefore goes on until a picture is really there.
        const auto cover = [&] {
            const std::optional<QImage>& thumb = tiles(rig).front()->thumb();
            return thumb ? thumb->pixelColor(thumb->rect().center()) : QColor();
        };
        QTRY_COMPARE(cover(), QColor(Qt::red));
        // Only the URL changes and the id stays. A loader that went by the id alone would keep
        // showing red.
        clip.url = coloured("blue.png", Qt::blue);
        rig.desk->update(clip, rig.projectID());
        QTRY_COMPARE(cover(), QColor(Qt::blue));
    }

    void quickCutCardDrops() {
        ConsoleRig rig;
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::cut; });
        // Makes an empty quick cut, shown as a single placeholder card that can take a film.
        rig.desk->newCut();
        rig.settle();
        QCOMPARE(tiles(rig).size(), 1);
        Tile* card = tiles(rig).front();
        QVERIFY(card->findChild<QWidget*>("replaceButton"));

        // The card takes any local file at the drop and looks at the content afterwards. A picture
        // is therefore accepted as a copy first, and then turned down with a message while the
        // placeholder stays.
        QCOMPARE(drop(card, {photo(rig, "wrong.png")}), Qt::CopyAction);
        QTRY_COMPARE(rig.desk->message.get(), std::optional(QStringLiteral("请选择可读取的视频文件。")));
        QCOMPARE(rig.desk->project().clips.size(), 1);

        // Switching project before the drop is read leaves it without effect.
        // The other project holds the same clip, so the card and its drop
        // handler live on and the handler itself must see the change.
        const QUrl film = movie(rig, "film.mp4");
        // The copy keeps the clips with their ids and changes only the project's own id and name.
        // It is appended, so front() remains the original project.
        Project copy = rig.desk->project();
        copy.id = QUuid::createUuid();
        copy.name = QStringLiteral("第二场");
        rig.desk->library.modify([&](LibraryState& state) { state.projects.append(copy); });
        rig.settle();
        // The QPointer turns null if the tile is deleted, so the check further down can tell a
        // surviving card from a new one.
        QPointer<Tile> kept = tiles(rig).front();
        drop(kept, {film});
        // The switch happens before the dropped film has been dealt with, so the handler finds
        // another project open than the one it started in.
        rig.desk->select(copy.id);
        rig.settle();
        QVERIFY(kept && tiles(rig).front() == kept);  // the handler has run on the same card
        // Neither the review nor a message appears. The message left by the wrong picture is gone
        // by now too.
        QVERIFY(!rig.desk->reviewCut.get());
        QVERIFY(!rig.desk->message.get());
        rig.desk->select(rig.desk->library->projects.front().id);
        rig.settle();

        // The same film on the same clip, this time without a switch. The review opens, which
        // shows that the project change was what stopped it before.
        drop(tiles(rig).front(), {film});
        QTRY_VERIFY(rig.desk->reviewCut.get());

        // Two films on the card are no replacement but an import into the quick cut.
        rig.desk->reviewCut = std::nullopt;
        // The placeholder stays and the two films are added beside it, so the shelf goes from one
        // clip to three, with no review opened.
        drop(tiles(rig).front(), {film, movie(rig, "second.mp4")});
        QTRY_COMPARE(rig.desk->project().items(Shelf::cut).size(), 3);
        QVERIFY(!rig.desk->reviewCut.get());
    }

    void menusFollowTheShelf_data() {
        QTest::addColumn<QString>("shelf");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("later");
        // These lists are compared as a whole and in order, so a new, moved or renamed menu entry
        // means a change here.
        const QStringList ends{"end.hold", "end.repeatOne", "end.black", "end.advance", "end.home"};
        const QStringList common{"moveBack", "moveForward", "removeClip"};
        // Of these rows, the album photo is the only one with setHome. The slides and web rows
        // have no end modes, and so no heading above them either.
        QTest::newRow("album photo") << "album"
                                     << "a.png" << ends + QStringList{"appendCue", "clipSettings", "setHome"} + common
                                     << QStringList{};
        QTest::newRow("video") << "video"
                               << "a.mp4" << ends + QStringList{"appendCue", "clipSettings"} + common
                               << QStringList{};
        QTest::newRow("slides") << "slides"
                                << "deck.pdf" << QStringList{"appendCue", "clipSettings", "rehearseSlides"} + common
                                << QStringList{};
        // A web clip keeps its address as it is; the other rows name a file that the test creates
        // in the rig's folder.
        QTest::newRow("web") << "web"
                             << "https://example.org/" << QStringList{"appendCue", "clipSettings", "pickCover"} + common
                             << QStringList{};
        QTest::newRow("quick cut") << "cut"
                                   << "cut.mp4"
                                   << ends + QStringList{"appendCue", "clipSettings", "pickReplacement"} + common
                                   << QStringList{};
    }
    void menusFollowTheShelf() {
        QFETCH(QString, shelf);
        QFETCH(QString, file);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, later);
        ConsoleRig rig;
        const Shelf section = *shelfFromRawValue(shelf);
        const QUrl url = file.startsWith("https") ? QUrl(file) : rig.file(file);
        rig.add(Clip{.url = url, .section = section});
        rig.console->change([&](ConsoleState& s) { s.shelf = section; });
        rig.settle();
        QMenu* menu = tiles(rig).front()->menu();
        QCOMPARE(menuTitles(menu), entries);
        // The end modes stand under their heading, drawn as a line of text (not a bare separator).
        const QList<QAction*> items = menu->actions();
        // The heading is a label inside a widget action, so its words are found through the
        // default widget and not through the action's text. The search runs on the stored list,
        // because actions() returns a new list at every call and iterators from two calls must not
        // be mixed.
        const auto heading = std::find_if(items.begin(), items.end(), [](QAction* item) {
            auto* shown = qobject_cast<QWidgetAction*>(item);
            auto* label = shown ? qobject_cast<QLabel*>(shown->defaultWidget()) : nullptr;
            return label && label->text() == QStringLiteral("播放结束后");
        });
        // Checks both directions: shelves with end modes have the heading, and shelves without
        // them must not have it.
        QCOMPARE(heading != items.end(), entries.contains("end.hold"));
        if (heading != items.end()) QCOMPARE((*std::next(heading))->objectName(), QStringLiteral("end.hold"));
        // The card is alone on its shelf, so both move entries must be disabled. The rows leave
        // "later" empty, so the other named entries must be enabled.
        for (QAction* item : menu->actions())
            if (!item->objectName().isEmpty())
                QCOMPARE(item->isEnabled(),
                         !later.contains(item->objectName()) && !item->objectName().startsWith("move"));
        // The rehearsal is asked for through the controller, which the console answers with its sheet.
        if (auto* rehearse = menu->findChild<QAction*>("rehearseSlides")) {
            rehearse->trigger();
            // Read right after the trigger without settling, so the action has to set drillClip
            // directly.
            QCOMPARE(rig.desk->drillClip->value().url, url);
        }
    }

    // The settings button and the menu item open the editor for the card's
    // clip; a click on the button never reaches the card itself.
    void settingsOpenTheClipEditor() {
        ConsoleRig rig;
        const Clip clip = rig.add(Clip{.url = photo(rig, "p.png"), .section = Shelf::album});
        rig.settle();
        auto* button = tiles(rig).front()->findChild<QToolButton*>("tileSettings");
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        rig.settle();
        QCOMPARE(rig.console->state().editing->id, clip.id);
        // A click that got through to the card would have staged the photo, as a plain click does.
        QVERIFY(!rig.desk->staged.get() && !rig.desk->liveID.get());
        auto* editor = rig.console->findChild<ClipEditor*>("clipEditor");
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->clip()->id, clip.id);
        // Closing the editor has to clear the editing state too; the menu item then opens it again
        // from a clean start.
        editor->reject();
        rig.settle();
        QVERIFY(!rig.console->state().editing);

        tiles(rig).front()->menu()->findChild<QAction*>("clipSettings")->trigger();
        rig.settle();
        QVERIFY(rig.console->findChild<ClipEditor*>("clipEditor"));
    }

    void rollbackItemAppearsWithAnEarlierVersion() {
        ConsoleRig rig;
        // The current clip is copied from this one and then given another file, so the two share
        // one id. That id is the key under which lastCut holds the earlier version.
        const Clip earlier{.url = rig.file("first.mp4"), .section = Shelf::cut};
        Clip current = earlier;
        current.url = rig.file("second.mp4");
        rig.add(current);
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::cut; });
        rig.settle();
        // With no earlier version stored, the entry is missing altogether and not just disabled.
        QVERIFY(!tiles(rig).front()->menu()->findChild<QAction*>("rollbackCut"));
        rig.desk->lastCut = QMap<QUuid, Clip>{{earlier.id, earlier}};
        rig.settle();
        // The entry is looked up again after settling, since it came into the menu with the change
        // of lastCut.
        QAction* rollback = tiles(rig).front()->menu()->findChild<QAction*>("rollbackCut");
        QVERIFY(rollback && rollback->isEnabled());
        rollback->trigger();
        // Rolling back swaps the two versions: first.mp4 becomes the clip's file, and second.mp4
        // takes its place in lastCut.
        QCOMPARE(rig.desk->project().clips.front().url, earlier.url);
        QCOMPARE(rig.desk->lastCut->value(earlier.id).url, current.url);
    }

    void moveLimitsAtTheEnds() {
        ConsoleRig rig;
        // The video is added first, so it stands before the photos in the project. The first photo
        // must still have nowhere to move back to, which shows that the limits are counted within
        // the shelf.
        const Clip alone = rig.add(Clip{.url = rig.file("v.mp4"), .section = Shelf::video});
        for (int i = 0; i < 3; ++i)
            rig.add(Clip{.url = photo(rig, QStringLiteral("p%1.png").arg(i)), .section = Shelf::album});
        rig.settle();
        const auto enabled = [](QMenu* menu, const char* name) { return menu->findChild<QAction*>(name)->isEnabled(); };
        QList<Tile*> cards = tiles(rig);
        QVERIFY(!enabled(cards[0]->menu(), "moveBack") && enabled(cards[0]->menu(), "moveForward"));
        QVERIFY(enabled(cards[1]->menu(), "moveBack") && enabled(cards[1]->menu(), "moveForward"));
        QVERIFY(enabled(cards[2]->menu(), "moveBack") && !enabled(cards[2]->menu(), "moveForward"));
        // The id is noted because the card at index 0 stands for another clip once the order has
        // changed.
        const QUuid firstID = cards[0]->clip().id;
        cards[0]->menu()->findChild<QAction*>("moveForward")->trigger();
        rig.settle();
        QCOMPARE(tiles(rig)[1]->clip().id, firstID);

        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::video; });
        rig.settle();
        QCOMPARE(tiles(rig).front()->clip().id, alone.id);
        // A lone card is first and last at once, so neither move is open to it.
        QVERIFY(!enabled(tiles(rig).front()->menu(), "moveBack") &&
                !enabled(tiles(rig).front()->menu(), "moveForward"));
    }

    void cardShowsStateAndLength() {
        ConsoleRig rig;
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::video; });
        const Clip film = rig.goLive(Clip{.url = movie(rig, "film.mp4", 3), .section = Shelf::video, .muted = true});
        // The film is staged and live at the same time, and the tag has to say that it is on air.
        rig.desk->staged = Target{.project = rig.projectID(), .clip = film};
        rig.settle();
        Tile* card = tiles(rig).front();
        QCOMPARE(rig.text("tileTag"), QStringLiteral("在播"));
        // The length is read from the film, so it is polled. Three seconds show as "00:03".
        QTRY_COMPARE(card->length(), QStringLiteral("00:03"));
        QTRY_VERIFY(card->thumb().has_value());
        QCOMPARE(card->findChild<QLabel*>("tileSound")->property("symbol").toString(), QStringLiteral("speaker.slash"));
        // No end mode was given to the clip, so this is the text for the default, which holds the
        // picture.
        QCOMPARE(card->findChild<QLabel*>("tileEnd")->text(), QStringLiteral("停留画面"));

        // Another end action is a changed clip: the loader runs again.
        rig.desk->setEndMode(EndMode::black, film.id, rig.projectID());
        rig.settle();
        QCOMPARE(card->findChild<QLabel*>("tileEnd")->text(), QStringLiteral("播完黑屏"));
        // The card pointer from before the change is still in use: the same card goes on, and its
        // length has to be there after the loader has run again.
        QTRY_COMPARE(card->length(), QStringLiteral("00:03"));

        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::cut; });
        rig.desk->newCut();
        rig.settle();
        Tile* placeholder = tiles(rig).front();
        QCOMPARE(placeholder->findChild<QLabel*>("tileEnd")->text(), QStringLiteral("等待交片"));
        // An absent length cannot be polled for, so the loader gets a moment in which a wrong one
        // could turn up.
        QTest::qWait(50);
        QVERIFY(placeholder->length().isEmpty());
    }

    // The card's picture: a 1-bit palette picture in its colour, a picture with transparency
    // laid evenly on the card's grey, and a kind mark beside the title.
    void cardPicturesAndKindMarks() {
        ConsoleRig rig;
        const QColor gold(0xe0, 0xc0, 0x00);
        QImage palette(1920, 1080, QImage::Format_Mono);
        // Each pixel is one bit that points into this table. Index 0 is gold, so filling with 0
        // makes the whole picture gold; a loader that ignored the table would show another colour.
        palette.setColorTable({gold.rgb(), qRgb(255, 255, 255)});
        palette.fill(0);
        QVERIFY(palette.save(rig.dir.filePath("主画面.png")));
        QImage clear(400, 300, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // image is saved.
            QPainter painter(&clear);
            painter.fillRect(QRect(0, 0, 400, 300), QColor(224, 192, 0, 128));
        }
        QVERIFY(clear.save(rig.dir.filePath("半透明.png")));
        rig.add(Clip{.url = QUrl::fromLocalFile(rig.dir.filePath("主画面.png")), .section = Shelf::image});
        rig.add(Clip{.url = QUrl::fromLocalFile(rig.dir.filePath("半透明.png")), .section = Shelf::image});
        rig.add(Clip{.url = movie(rig, "主画面.mp4"), .section = Shelf::video});
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::image; });
        rig.settle();
        const auto shown = [&](Tile* card) {
            // Reads the picture the label really shows, after scaling and blending, and not the
            // loaded thumbnail.
            const QLabel* picture = card->findChild<QLabel*>("tilePicture");
            return picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QTRY_VERIFY(tiles(rig).size() == 2 && tiles(rig)[0]->thumb() && tiles(rig)[1]->thumb());
        rig.settle();
        // Every pixel of the area is one colour: the gold, and the half-gold on the card's grey.
        const QColor halfGold((224 + 23) / 2, (192 + 23) / 2, (0 + 23) / 2);
        // At about half opacity the gold and the grey of 23 meet halfway: (224 + 23) / 2 gives
        // 123, and the other channels give 107 and 11. The tolerance of 6 covers rounding.
        for (const auto& [card, colour] : {std::pair{tiles(rig)[0], gold}, std::pair{tiles(rig)[1], halfGold}}) {
            const QImage area = shown(card);
            // Samples every third pixel both ways, starting at the corner, so bands or a checkered
            // backing would show up without testing each pixel.
            for (int y = 0; y < area.height(); y += 3)
                for (int x = 0; x < area.width(); x += 3)
                    QVERIFY2(near(area.pixelColor(x, y), colour, 6),
                             qPrintable(QStringLiteral("%1 at %2,%3").arg(area.pixelColor(x, y).name()).arg(x).arg(y)));
        }
        // Taken before the shelf changes, because the photo cards are not on show afterwards.
        const QString photoMark = tiles(rig)[0]->findChild<QLabel*>("tileKind")->property("symbol").toString();

        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::video; });
        rig.settle();
        const QString filmMark = tiles(rig)[0]->findChild<QLabel*>("tileKind")->property("symbol").toString();
        // The title is the file name without its suffix, so the photo and the film have the same
        // one. The kind mark is what tells them apart.
        QCOMPARE(tiles(rig)[0]->clip().title(), QStringLiteral("主画面"));
        QCOMPARE(photoMark, icon(Shelf::image));
        QCOMPARE(filmMark, icon(Shelf::video));
    }

    // A delivered quick cut's length stays whole beside the replace button, on the widest and the
    // narrowest card.
    void quickCutLengthBesideTheReplaceButton_data() {
        QTest::addColumn<int>("consoleWidth");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 940;
    }
    void quickCutLengthBesideTheReplaceButton() {
        QFETCH(int, consoleWidth);
        ConsoleRig rig;
        rig.console->resize(consoleWidth, rig.console->height());
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::cut; });
        rig.add(Clip{.url = movie(rig, "film.mp4", 8), .section = Shelf::cut});
        rig.settle();
        Tile* card = tiles(rig).front();
        // The label gets its text once the film has been read. The layout has to settle after
        // that, or the rectangles below would be measured for an empty label.
        QTRY_COMPARE(card->length(), QStringLiteral("00:08"));
        rig.settle();
        const auto* length = card->findChild<QLabel*>("tileLength");
        const auto* replace = card->findChild<QWidget*>("replaceButton");
        // Brings the label's place into the card's coordinates, whichever widget holds it, so that
        // it can be compared with the button and the card's own area.
        const QRect text(length->mapTo(card, QPoint(0, 0)), length->size());
        QVERIFY2(!text.intersects(replace->geometry()),
                 qPrintable(QStringLiteral("%1 under %2").arg(rectText(text), rectText(replace->geometry()))));
        // A label narrower than its size hint would cut the digits off, even if it touched
        // nothing.
        QVERIFY(length->width() >= length->sizeHint().width());
        QVERIFY(card->rect().contains(text));
    }

    // The toolbar's multi-selection commands and the album controls.
    void toolbarCommandsAndAlbumControls() {
        ConsoleRig rig;
        rig.settle();
        // An empty album has nothing to loop and nothing to select, so the loop button is disabled
        // and the multi-select button is hidden.
        QVERIFY(!rig.find<QPushButton>("albumLoop")->isEnabled());
        QVERIFY(!rig.shown("manageButton"));
        QList<Clip> photos;
        for (int i = 0; i < 3; ++i)
            photos << rig.add(Clip{.url = photo(rig, QStringLiteral("p%1.png").arg(i)), .section = Shelf::album});
        rig.settle();
        QVERIFY(rig.find<QPushButton>("albumLoop")->isEnabled());

        // Picked third, first, second: appended in shelf order, and multi-select is left.
        rig.find<QPushButton>("manageButton")->click();
        rig.settle();
        QCOMPARE(rig.text("manageButton"), QStringLiteral("完成"));
        QVERIFY(rig.shown("selectAllButton"));
        // Multi-select was switched on by its button, so plain clicks collect cards and stage
        // nothing, as the check on the staged clip confirms.
        for (int at : {2, 0, 1}) click(tiles(rig)[at]);
        rig.settle();
        QCOMPARE(rig.text("removeSelection"), QStringLiteral("移除 3"));
        QVERIFY(!rig.desk->staged.get());
        rig.find<QPushButton>("appendSelection")->click();
        rig.settle();
        // A cue's clip id is compared as an optional, so a cue without a clip would show up as a
        // difference too.
        QList<std::optional<QUuid>> appended;
        for (const Cue& cue : rig.desk->project().sequence()) appended << cue.clipID;
        QCOMPARE(appended, (QList<std::optional<QUuid>>{photos[0].id, photos[1].id, photos[2].id}));
        QVERIFY(!rig.console->state().managing && rig.console->state().selection.ids.isEmpty());
        QCOMPARE(rig.text("manageButton"), QStringLiteral("多选"));

        // Filling the screen leaves no margin to blur; the seconds are stored.
        auto* framing = rig.find<QComboBox>("albumFraming");
        auto* blur = rig.find<QCheckBox>("albumBlurFill");
        // Setting the index from code does not emit activated(), which Qt reserves for a choice by
        // the user. It is emitted by hand so that the console reacts as if the operator had picked
        // the entry.
        const auto choose = [&](PhotoFit fit) {
            framing->setCurrentIndex(framing->findData(rawValue(fit)));
            emit framing->activated(framing->currentIndex());
            rig.settle();
        };
        choose(PhotoFit::fill);
        QCOMPARE(rig.desk->project().photoFit, std::optional(PhotoFit::fill));
        QVERIFY(!blur->isEnabled());
        // Blur has to be enabled again before the click below, since a click on a disabled check
        // box does nothing.
        choose(PhotoFit::automatic);
        QCOMPARE(rig.desk->project().photoFit, std::optional(PhotoFit::automatic));
        QVERIFY(blur->isEnabled());
        blur->click();
        rig.find<QSpinBox>("albumSeconds")->setValue(7);
        rig.settle();
        // The spin box holds whole seconds, while the project gives its interval as a floating
        // point number, hence 7.0.
        QCOMPARE(rig.desk->project().interval(), 7.0);
        QCOMPARE(rig.desk->project().blurFill, std::optional(true));
    }

    // A long shelf builds the cards near the visible rows, and the others as they scroll into view.
    void cardsAreBuiltAsTheyScrollIntoView() {
        ConsoleRig rig;
        QList<Clip> clips;
        for (int i = 0; i < 90; ++i) clips << Clip{.url = rig.file(QStringLiteral("p%1.png").arg(i))};
        // Puts the 90 clips into the project in one change, so the grid meets the long shelf at
        // once and not clip by clip.
        rig.desk->library.modify([&](LibraryState& state) { state.projects.front().clips = clips; });
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::image; });
        rig.settle();
        const qsizetype built = tiles(rig).size();
        // Some cards but not all 90: the lower bound rules out an empty grid, the upper one a grid
        // that builds the whole shelf up front.
        QVERIFY2(built > 0 && built < 90, qPrintable(QString::number(built)));
        QCOMPARE(tiles(rig).front()->clip().id, clips.front().id);

        auto* scroll = rig.find<QScrollArea>("assetScroll");
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        rig.settle();
        // After the jump to the bottom, the last card has to stand for the last clip, not for the
        // last one built at the start.
        Tile* last = rig.find<AssetGrid>("assets")->tiles().back();
        QCOMPARE(last->clip().id, clips.back().id);
        QVERIFY(last->isVisible());
        // isVisible() is also true for a widget scrolled out of sight, so the card's rectangle is
        // checked against the viewport as well.
        QVERIFY(scroll->viewport()->rect().intersects(QRect(last->mapTo(scroll->viewport(), QPoint()), last->size())));
        // Every card fits whole in its place: none is cut at the bottom of the grid.
        for (Tile* tile : tiles(rig)) {
            QVERIFY(tile->height() >= tile->minimumHeight());
            QVERIFY(scroll->widget()->rect().contains(tile->geometry()));
        }
        // The first and last cards have the same height, so the bottom row is not squeezed.
        QCOMPARE(tiles(rig).front()->height(), last->height());
    }

    void emptyShelfHint() {
        ConsoleRig rig;
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::web; });
        rig.settle();
        // The web shelf has no clips here, so the hint stands in place of cards. Its words follow
        // the shelf, as the switch to the quick cut shows.
        QVERIFY(rig.shown("emptyShelf"));
        QCOMPARE(rig.text("emptyTitle"), QStringLiteral("添加网址或拖入本地 HTML"));
        QCOMPARE(rig.text("emptyHint"), QStringLiteral("点选进入网页，直接在控台点击、输入或滚动。"));
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::cut; });
        rig.settle();
        QCOMPARE(rig.text("emptyTitle"), QStringLiteral("把婚礼快剪拖到这里"));

        // Files dragged over the area light it up until the drag leaves.
        QMimeData data;
        data.setUrls({photo(rig, "over.png")});
        // Only the entry is sent, with no drop after it, so the hovering state can be checked
        // while the drag is still over the grid.
        QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(rig.find("assets"), &enter);
        QVERIFY(rig.console->state().hovering);
        // A drag that goes away sends no drop, so the leave event itself has to clear the
        // highlight.
        QDragLeaveEvent leave;
        QApplication::sendEvent(rig.find("assets"), &leave);
        QVERIFY(!rig.console->state().hovering);
    }

    // Only files are taken: a web link dragged from a browser neither lights
    // the grid nor drops, on the grid or on a quick-cut card.
    void aWebLinkIsNoDrop() {
        ConsoleRig rig;
        rig.add(Clip{.url = rig.file("cut.mp4"), .section = Shelf::cut});
        rig.console->change([](ConsoleState& s) { s.shelf = Shelf::cut; });
        rig.settle();
        const QList<QUrl> link{QUrl("https://example.org/photos/couple.jpg")};
        // The grid and a card both take drops, so both have to refuse the link. The card belongs
        // to the quick cut, where a single file would count as a replacement.
        for (QWidget* target : {rig.find("assets"), static_cast<QWidget*>(tiles(rig).front())}) {
            QMimeData data;
            data.setUrls(link);
            // The first entry checks that the link is refused and nothing lights up. The full
            // sequence in drop() then shows that it is still refused when the drop is delivered
            // anyway.
            QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QVERIFY(!enter.isAccepted());
            QVERIFY(!rig.console->state().hovering);
            QCOMPARE(drop(target, link), Qt::IgnoreAction);
        }
        // Gives any import or review begun by mistake the chance to show itself before the desk is
        // checked for changes.
        rig.settle();
        QVERIFY(!rig.desk->message.get());
        QVERIFY(!rig.desk->reviewCut.get());
        QCOMPARE(rig.desk->project().clips.size(), 1);
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The moc file is included after it because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(AssetGridTest)
#include "tst_asset_grid.moc"
