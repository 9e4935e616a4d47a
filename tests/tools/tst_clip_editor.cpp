/*
 * Drives the clip settings sheet as a user would and checks both its unsaved draft and what
 * reaches the stored project. Tests build an EditorRig, add a clip with a file made on the spot,
 * open the editor, which waits for its load task, and then work widgets found by object name.
 * Edits gather in draft(), and "应用" carries them to the project, where stored() reads them back by
 * clip id. Files are made before open(), because the load task looks at them.
 */
#include "EditorFiles.h"
#include "EditorRig.h"
#include "controller/NewClips.h"
#include "kit/AdjustRow.h"
#include "kit/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

using namespace editor_files;

namespace {

// A drag on the preview, as the mouse makes it: press, moves, release.
void drag(QWidget* box, QPointF from, QPointF by) {
    // The left button is named as the cause in all the events, while `buttons` tells what is still
    // held: left during press and moves, nothing at release.
    const auto send = [box](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, box->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // Four equal moves, so a drag by 100 passes 25, 50, 75 and 100. The release then lands on the
    // last move's point and adds no distance.
    for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, from + by * step / 4, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
}

}  // namespace

// The clip settings sheet: which rows a clip shows, the crop it reports, the
// drag on its preview, its number rows, and what "应用" and "取消" write.
class ClipEditorTest : public QObject {
    Q_OBJECT

  private slots:
    // A failure here skips all the tests, which is clearer than separate failures from films that
    // could not be made.
    void initTestCase() { QVERIFY(QStandardPaths::findExecutable("ffmpeg").size()); }

    // Each `rows` string has seven places in the order given below, a letter for a shown row and a
    // dash for a hidden one. "-e-d---" thus means the end menu and the display time, and nothing
    // else of the seven. `end` must be a raw value that endModeFromRawValue knows, since the test
    // dereferences its result unchecked.
    void rowsFollowTheKindOfClip_data() {
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("end");
        // framing, end menu, advance caption, display time, sound, start, no-preview note
        QTest::addColumn<QString>("rows");
        QTest::newRow("web page") << "web"
                                  << "hold"
                                  << "------n";
        QTest::newRow("slides") << "slides"
                                << "hold"
                                << "------n";
        QTest::newRow("album photo") << "album photo"
                                     << "hold"
                                     << "fe-----";
        // Without its file the photo loses the framing picker and gains the no-preview note, but
        // keeps the end menu.
        QTest::newRow("album photo without its file") << "missing album photo"
                                                      << "hold"
                                                      << "-e----n";
        QTest::newRow("image, hold") << "image"
                                     << "hold"
                                     << "-e-----";
        // Hold and repeat show no display time. Black, advance and home do, and of these only
        // advance adds the caption.
        QTest::newRow("image, repeat") << "image"
                                       << "repeatOne"
                                       << "-e-----";
        QTest::newRow("image, black") << "image"
                                      << "black"
                                      << "-e-d---";
        QTest::newRow("image, advance") << "image"
                                        << "advance"
                                        << "-ead---";
        QTest::newRow("image, home") << "image"
                                     << "home"
                                     << "-e-d---";
        QTest::newRow("video of known length") << "video"
                                               << "hold"
                                               << "-e--ss-";
        // The sound rows need no readable film, but the start row needs a known length. The next
        // two rows reach the same result by other ways: a film without frames and a clip still
        // waiting for its film.
        QTest::newRow("video of unknown length") << "unreadable video"
                                                 << "hold"
                                                 << "-e--s-n";
        QTest::newRow("video of no length") << "empty video"
                                            << "hold"
                                            << "-e--s-n";
        QTest::newRow("quick-cut placeholder") << "placeholder"
                                               << "hold"
                                               << "-e--s-n";
        // This clip gets no section at all, so the editor has only the file to go by.
        QTest::newRow("file of no kind") << "no kind"
                                         << "hold"
                                         << "-e----n";
    }
    void rowsFollowTheKindOfClip() {
        QFETCH(QString, material);
        QFETCH(QString, end);
        QFETCH(QString, rows);
        EditorRig rig;
        const QDir dir(rig.dir.path());
        // Only the end mode is set here; the branches below add the file and the section.
        Clip clip{.end = *endModeFromRawValue(end)};
        if (material == "web") {
            clip.url = QUrl("https://example.org/");
            clip.section = Shelf::web;
        } else if (material == "slides") {
            clip.url = rig.file("deck.pdf");
            clip.section = Shelf::slides;
        } else if (material == "album photo") {
            clip.url = photo(dir, "a.png", QSize(300, 200));
            clip.section = Shelf::album;
        } else if (material == "missing album photo") {
            clip.url = QUrl::fromLocalFile(dir.filePath("gone.png"));
            clip.section = Shelf::album;
        } else if (material == "image") {
            clip.url = photo(dir, "i.png", QSize(300, 200));
            clip.section = Shelf::image;
        } else if (material == "video") {
            clip.url = film(dir, "v.mp4", 2);
            clip.section = Shelf::video;
        } else if (material == "unreadable video") {
            clip.url = text(dir, "v.mp4");
            clip.section = Shelf::video;
        } else if (material == "empty video") {
            // "-t 0" stops the encoder before the first frame, so the file is named like a film
            // but has no running time.
            QVERIFY(media_files::ffmpeg({"-f", "lavfi", "-i", "color=c=red:s=64x32:r=20", "-t", "0", "-c:v", "libx264",
                                         dir.filePath("zero.mp4")}));
            clip.url = QUrl::fromLocalFile(dir.filePath("zero.mp4"));
            clip.section = Shelf::video;
        } else if (material == "placeholder") {
            // This replaces the whole clip, so the end mode set above is dropped and the
            // placeholder's own one counts.
            clip = cutPlaceholder();
        } else {
            clip.url = text(dir, "notes.xyz");
        }
        // film() returns an empty URL when the film could not be made. Stopping here keeps that
        // from looking like a wrong set of rows.
        QVERIFY(!clip.url.isEmpty());
        rig.add(clip);
        rig.open(clip);

        // Builds the same seven places from the open editor. The sound letter needs both the mute
        // toggle and the volume row. The start row is first looked up with findChild, because it
        // may not exist and find() would print a warning for it.
        const QString seen = QString(rig.shown("framingPicker") ? "f" : "-") + (rig.shown("endPicker") ? "e" : "-") +
                             (rig.shown("advanceCaption") ? "a" : "-") + (rig.shown("adjustSeconds") ? "d" : "-") +
                             (rig.shown("muteToggle") && rig.shown("adjustVolume") ? "s" : "-") +
                             (rig.editor->findChild<QWidget*>("adjustStart") && rig.shown("adjustStart") ? "s" : "-") +
                             (rig.shown("previewNone") ? "n" : "-");
        QCOMPARE(seen, rows);
        // Every clip keeps its alias, preview and placement rows.
        for (const char* always : {"aliasField", "clipPreview", "adjustX", "adjustY", "adjustWidth", "adjustHeight"})
            QVERIFY2(rig.shown(always), always);
    }

    // The crop is the share of the picture lost when it fills the screen, cut down to a whole
    // percent. A 3:2 photo on 16:9 keeps 1.5 / 1.778 = 0.844 and loses 15.6 %, shown as 15. A 4:3
    // photo on 32:9 keeps 1.333 / 3.556 = 0.375 and loses 62.5 %, shown as 62 and in orange.
    void cropIsTheShareTheFramingCuts_data() {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("framing");  // PhotoFit
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("orange");
        QTest::newRow("3:2 filled on 16:9")
            << QSize(600, 400) << int(PhotoFit::fill) << 16.0 / 9.0 << "基础裁切 15% · 拖动取景" << false;
        QTest::newRow("4:3 automatic on 32:9")
            << QSize(400, 300) << int(PhotoFit::automatic) << 32.0 / 9.0 << "基础裁切 62% · 拖动取景" << true;
        QTest::newRow("fitted whole") << QSize(400, 300) << int(PhotoFit::fit) << 32.0 / 9.0 << "基础裁切 0% · 拖动取景"
                                      << false;
        // Automatic framing shows this portrait whole, while it fills the screen with the
        // landscape photo two rows up.
        QTest::newRow("portrait automatic")
            << QSize(300, 400) << int(PhotoFit::automatic) << 16.0 / 9.0 << "基础裁切 0% · 拖动取景" << false;
    }
    void cropIsTheShareTheFramingCuts() {
        QFETCH(QSize, photo);
        QFETCH(int, framing);
        QFETCH(double, ratio);
        QFETCH(QString, text);
        QFETCH(bool, orange);
        EditorRig rig;
        // The screen ratio belongs to the project, so it is set before the editor opens and works
        // out the crop.
        QVERIFY(rig.desk->mutateProject([&](Project& project) { project.ratio = ratio; }));
        // The function needs its namespace here, because the fetched size `photo` hides it.
        const Clip clip = rig.add(Clip{.url = editor_files::photo(QDir(rig.dir.path()), "p.png", photo),
                                       .section = Shelf::album,
                                       .framingMode = PhotoFit(framing)});
        rig.open(clip);
        auto* crop = rig.find<QLabel>("baseCrop");
        QVERIFY(rig.shown("baseCrop"));
        QCOMPARE(crop->text(), text);
        // The label's colour is checked through its style sheet, which must contain the expected
        // colour as Theme::css writes it.
        const QString tone = Theme::css(orange ? QColor(255, 149, 0) : Theme::secondaryText());
        QVERIFY2(crop->styleSheet().contains(tone), qPrintable(crop->styleSheet()));
    }

    // The clip starts without a framing of its own and follows the album. The draft and the crop
    // label must change with the choice, before anything is applied.
    void framingPickerChangesTheCropAtOnce() {
        EditorRig rig;
        const Clip clip =
            rig.add(Clip{.url = photo(QDir(rig.dir.path()), "p.png", QSize(600, 400)), .section = Shelf::album});
        rig.open(clip);
        auto* framing = rig.find<QComboBox>("framingPicker");
        QCOMPARE(framing->currentText(), QStringLiteral("随相册"));
        QCOMPARE(rig.find<QLabel>("baseCrop")->text(), QStringLiteral("基础裁切 15% · 拖动取景"));
        // Emitting activated() stands in for the user's pick; setCurrentIndex() would not send
        // that signal.
        framing->activated(3);  // "完整显示"
        QCOMPARE(rig.editor->draft()->framingMode, PhotoFit::fit);
        QCOMPARE(rig.find<QLabel>("baseCrop")->text(), QStringLiteral("基础裁切 0% · 拖动取景"));
        // The first entry gives the choice back to the album: the draft's framing becomes empty,
        // not some fixed mode.
        framing->activated(0);
        QVERIFY(!rig.editor->draft()->framingMode);
    }

    // Placement is counted in percent of the preview box, so distances are taken from the box's
    // real size and the results hold for any window width.
    void dragMovesThePictureAcrossTheScreen() {
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = photo(QDir(rig.dir.path()), "p.png", QSize(300, 200)),
                                       .layout = {.x = 80, .y = 0, .width = 50, .height = 70},
                                       .section = Shelf::image});
        rig.open(clip);
        QWidget* box = rig.find("clipPreview");
        const double width = box->width();

        // Half the box from x = 80 stops at the edge, 100.
        drag(box, QPointF(20, 20), QPointF(width / 2, 0));
        // 80 + 50 would be 130, and the position is held at 100.
        QCOMPARE(rig.editor->draft()->layout.x, 100.0);
        QVERIFY(!rig.editor->base());

        // A second drag starts where the first left the picture.
        drag(box, QPointF(20, 20), QPointF(-width / 4, box->height() / 10.0));
        // Counts from the held 100, not from the 130 the pointer asked for: 100 - 25 = 75. The
        // tenth of the height gives y = 10.
        QCOMPARE(rig.editor->draft()->layout.x, 75.0);
        QCOMPARE(rig.editor->draft()->layout.y, 10.0);
        drag(box, QPointF(20, 20), QPointF(-width / 4, 0));
        QCOMPARE(rig.editor->draft()->layout.x, 50.0);
        // Dragging moves the picture only; its size stays as the clip had it.
        QCOMPARE(rig.editor->draft()->layout.width, 50.0);
        QCOMPARE(rig.editor->draft()->layout.height, 70.0);

        // Under ten points the pointer only clicks.
        drag(box, QPointF(20, 20), QPointF(6, 7));
        // The move (6, 7) is about 9.2 long, so the limit is still not reached although both
        // directions add up to 13.
        QCOMPARE(rig.editor->draft()->layout.x, 50.0);
        QCOMPARE(rig.editor->draft()->layout.y, 10.0);
    }

    // A move of nine points on an unedited clip must not even create a draft, since an existing
    // draft stands for an edit.
    void shortMoveMakesNoDraft() {
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = rig.file("p.png"), .section = Shelf::image});
        rig.open(clip);
        drag(rig.find("clipPreview"), QPointF(20, 20), QPointF(9, 0));
        QVERIFY(!rig.editor->draft());
    }

    // The slider counts whole seconds, rounded down but with at least 1: 125.95 gives 125, and 0.9
    // gives 1 instead of 0. Both lengths are multiples of the film's 0.05 s frame step, so the
    // films can have them exactly.
    void startRangeFollowsTheLength_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("limit");
        QTest::newRow("0.9 s") << 0.9 << 1;
        QTest::newRow("125.95 s") << 125.95 << 125;
    }
    void startRangeFollowsTheLength() {
        QFETCH(double, seconds);
        QFETCH(int, limit);
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = film(QDir(rig.dir.path()), "v.mp4", seconds), .section = Shelf::video});
        QVERIFY(!clip.url.isEmpty());
        rig.open(clip);
        QVERIFY(rig.shown("adjustStart"));
        // The tolerance is smaller than one frame of 0.05 s, so a length wrong by a single frame
        // fails.
        QVERIFY(std::abs(rig.editor->mediaLength() - seconds) < 0.02);
        // The rows share the inner names "adjustSlider" and "adjustField", so the search must
        // start from the row and not from the editor.
        auto* slider = rig.find<AdjustRow>("adjustStart")->findChild<QSlider*>("adjustSlider");
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), limit);
    }

    // The clip stores a gain and the row shows percent: a new clip reads 100, and 40 on the slider
    // is stored as 0.4. A text file will do as the film, because the sound rows do not depend on a
    // known length.
    void volumeIsAGainShownInPercent() {
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = text(QDir(rig.dir.path()), "v.mp4"), .section = Shelf::video});
        rig.open(clip);
        auto* row = rig.find<AdjustRow>("adjustVolume");
        QCOMPARE(row->findChild<QLineEdit*>("adjustField")->text(), QStringLiteral("100"));
        QVERIFY(!rig.find<QCheckBox>("muteToggle")->isChecked());
        row->findChild<QSlider*>("adjustSlider")->setValue(40);
        // Muting leaves the volume alone; both values are stored side by side.
        rig.find<QCheckBox>("muteToggle")->click();
        QTest::mouseClick(rig.find<QPushButton>("editorApply"), Qt::LeftButton);
        QCOMPARE(rig.stored(clip.id).volume, 0.4);
        QCOMPARE(rig.stored(clip.id).muted, true);
    }

    // The title follows the alias at each key and falls back to the file name without its ending
    // once the field is empty.
    void clearedAliasIsStoredEmptyAndTheTitleIsTheFileName() {
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = rig.file("晚宴开场.png"), .section = Shelf::image});
        rig.open(clip);
        auto* alias = rig.find<QLineEdit>("aliasField");
        QTest::keyClicks(alias, QStringLiteral("Li"));
        QCOMPARE(rig.find<QLabel>("editorClipTitle")->text(), QStringLiteral("Li"));
        QTest::keyClick(alias, Qt::Key_Backspace);
        QTest::keyClick(alias, Qt::Key_Backspace);
        QCOMPARE(rig.find<QLabel>("editorClipTitle")->text(), QStringLiteral("晚宴开场"));
        QTest::mouseClick(rig.find<QPushButton>("editorApply"), Qt::LeftButton);
        QCOMPARE(rig.stored(clip.id).label, QString(""));
        // An emptied field is stored as an empty label, which is different from a clip that has no
        // label.
        QVERIFY(rig.stored(clip.id).label.has_value());
    }

    // The clip differs from the defaults in its layout, end mode, sound and framing, so a reset
    // that goes too far shows up.
    void resetKeepsEndSoundAndFraming() {
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = rig.file("p.png"),
                                       .layout = {.x = 10, .y = -20, .width = 50, .height = 60},
                                       .end = EndMode::advance,
                                       .section = Shelf::album,
                                       .muted = true,
                                       .volume = 0.3,
                                       .framingMode = PhotoFit::fill});
        rig.open(clip);
        QTest::mouseClick(rig.find<QPushButton>("resetLayout"), Qt::LeftButton);
        // Comparing whole clips also catches a change to a field that is not named here.
        Clip expected = clip;
        expected.layout = Placement{};
        QCOMPARE(*rig.editor->draft(), expected);
    }

    // A typed 500 is held at 400 in the field as well as in the stored clip. The height stays at
    // 100, so the two scales are not tied together.
    void typedScaleIsHeldWithinItsRange() {
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = rig.file("p.png"), .section = Shelf::image});
        rig.open(clip);
        rig.find<AdjustRow>("adjustWidth")->commitText(QStringLiteral("500"));
        QCOMPARE(rig.find<AdjustRow>("adjustWidth")->findChild<QLineEdit*>("adjustField")->text(),
                 QStringLiteral("400"));
        QTest::mouseClick(rig.find<QPushButton>("editorApply"), Qt::LeftButton);
        QCOMPARE(rig.stored(clip.id).layout.width, 400.0);
        QCOMPARE(rig.stored(clip.id).layout.height, 100.0);
    }

    // "+edit" is a mark for the test, not part of a widget's name: it asks for an edit before the
    // button is pressed.
    void closingWithoutAnEditWritesNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("取消") << "editorCancel";
        QTest::newRow("应用 without an edit") << "editorApply";
        QTest::newRow("取消 after an edit") << "editorCancel+edit";
    }
    void closingWithoutAnEditWritesNothing() {
        QFETCH(QString, button);
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = rig.file("p.png"), .section = Shelf::image});
        // Runs one empty change before the snapshots, so anything it stores is already part of
        // them.
        QVERIFY(rig.desk->mutateProject([](Project&) {}));
        const QByteArray before = rig.storedLibrary();
        const QList<Clip> clips = rig.desk->project().clips;
        // The count of syncs would show a write that stores the same bytes again, which comparing
        // the library alone would miss.
        const int syncs = rig.defaults.syncs;
        rig.open(clip);
        if (button.endsWith("+edit")) rig.find<AdjustRow>("adjustX")->commitText("30");
        // Takes the part before the plus sign, so "editorCancel+edit" presses "editorCancel"; a
        // name without the sign stays whole.
        QTest::mouseClick(rig.find<QPushButton>(button.section('+', 0, 0)), Qt::LeftButton);
        QVERIFY(!rig.editor->isVisible());
        QCOMPARE(rig.storedLibrary(), before);
        QCOMPARE(rig.desk->project().clips, clips);
        QCOMPARE(rig.defaults.syncs, syncs);
        QVERIFY(!rig.desk->message.get());
    }

    // The rows must follow the menu while the sheet is open, not just at opening. The menu's
    // entries stand in the order of EndMode, so the enum's number serves as the index.
    void displayTimeAndCaptionFollowTheEndMenu() {
        EditorRig rig;
        const Clip clip =
            rig.add(Clip{.url = photo(QDir(rig.dir.path()), "p.png", QSize(30, 20)), .section = Shelf::image});
        rig.open(clip);
        QVERIFY(!rig.shown("adjustSeconds"));
        QVERIFY(!rig.shown("advanceCaption"));
        rig.find<QComboBox>("endPicker")->activated(int(EndMode::advance));
        QVERIFY(rig.shown("adjustSeconds"));
        QVERIFY(rig.shown("advanceCaption"));
        QCOMPARE(rig.find<QLabel>("advanceCaption")->text(), QStringLiteral("按项目顺序播放，最后一条接回第一条。"));
        rig.desk->setWrap(false);
        // The wrap setting changes in the controller and not in the sheet, so the check lets
        // events run until the caption has followed.
        QTRY_COMPARE(rig.find<QLabel>("advanceCaption")->text(), QStringLiteral("按项目顺序播放，最后一条播完黑屏。"));
        rig.find<QComboBox>("endPicker")->activated(int(EndMode::repeatOne));
        QVERIFY(!rig.shown("adjustSeconds"));
        QVERIFY(!rig.shown("advanceCaption"));
    }

    // A relink, a located file or a cover that lands while the editor is open
    // survives its "应用": only the fields the sheet edits are written.
    void applyKeepsWhatChangedElsewhereMeanwhile() {
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = rig.file("old.png"), .section = Shelf::image});
        rig.open(clip);
        rig.find<AdjustRow>("adjustY")->commitText("-30");
        QTest::keyClicks(rig.find<QLineEdit>("aliasField"), QStringLiteral("Entrance"));

        // Read after the two edits but before "应用", so this copy still has the old position and
        // alias. Writing it back changes the file, cover and zoom under the open draft.
        Clip relinked = rig.stored(clip.id);
        relinked.url = rig.file("new.png");
        relinked.cover = QByteArray("jpeg");
        relinked.webZoom = 1.5;
        QVERIFY(rig.desk->update(relinked, rig.projectID()));

        // The draft began from the old file. Writing it whole would bring back old.png and lose
        // the cover, so the checks below expect a mix of both sides.
        QTest::mouseClick(rig.find<QPushButton>("editorApply"), Qt::LeftButton);
        const Clip stored = rig.stored(clip.id);
        QCOMPARE(stored.url, relinked.url);
        QCOMPARE(stored.cover, relinked.cover);
        QCOMPARE(stored.webZoom, 1.5);
        QCOMPARE(stored.layout.y, -30.0);
        QCOMPARE(stored.label, QStringLiteral("Entrance"));
    }

    // Removing the clip leaves the open sheet with nothing to edit: its fields and "应用" go, but
    // the user can still leave by button or Escape.
    void withoutAClipOnlyCancelRemains() {
        EditorRig rig;
        const Clip clip = rig.add(Clip{.url = rig.file("p.png"), .section = Shelf::image});
        rig.open(clip);
        rig.desk->remove(clip);
        // Waits with events running, because the sheet learns of the removal from the controller.
        QTRY_VERIFY(!rig.shown("aliasField"));
        QVERIFY(!rig.shown("editorApply"));
        QVERIFY(rig.shown("editorCancel"));
        QTest::keyClick(rig.editor.get(), Qt::Key_Escape);
        QVERIFY(!rig.editor->isVisible());
    }
};

// The test class is declared in this source file, so its moc output has to be included below for
// the slots to be found.
QTEST_MAIN(ClipEditorTest)
#include "tst_clip_editor.moc"
