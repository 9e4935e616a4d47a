// The look designer over a controller with fakes, driven by object names:
// photos installed with their framing, the framing row, the crop drag and
// the zoom slider storing once, the palette, the saved look, the title
// stored when editing ends, and drops that must be ignored.
#include "library/Shelf.h"
#include "raffle_panel/ColorWell.h"
#include "raffle_panel/DesignerRig.h"
#include "raffle_panel/LookDesigner.h"
#include "raffle_panel/RaffleCropMap.h"
#include "raffle_screen/RaffleScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

namespace {

// The fixture for the tests below: a rig with its panel and a shortcut to the designer inside it.
// QVERIFY in a helper returns from that helper alone, so after a failure in install or dropOn the
// calling test is marked failed but runs on.
struct Designer {
    DesignerRig rig;
    // Borrowed from the panel, which the rig holds. It must stay declared after rig, since members
    // are initialised in declaration order and the constructor looks it up in rig.panel.
    LookDesigner& designer;

    explicit Designer(int tickets = 30, qint64 perRound = 3)
        : rig(tickets, perRound), designer(*rig.panel.findChild<LookDesigner*>(QStringLiteral("designStep"))) {}
    template <typename T>
    T* find(const QString& name) {
        // Searches below the designer alone, so a widget of the same name in another step is not
        // picked up. Callers use the result unchecked, and the warning names the missing widget
        // before that happens.
        T* child = designer.findChild<T*>(name);
        if (!child) qWarning("no %s", qPrintable(name));
        return child;
    }
    // Visibility is asked relative to the designer, so the answer does not depend on whether the
    // designer itself is on screen.
    bool shown(const QString& name) { return find<QWidget>(name)->isVisibleTo(&designer); }
    void settle() { DesignerRig::settle(); }
    // Installs a photo and waits for its decode.
    void install(const QUrl& url) {
        designer.setBackground(url);
        // Storing the photo and having its preview decoded are two separate events, so both are
        // waited for; a check made right after setBackground could still see the old state.
        QTRY_VERIFY(rig.stored().background == url);
        QTRY_VERIFY(!rig.state().preview.isNull());
        settle();
    }
    // Goes through the controller as a stored change, not a draft. Tests that count writes
    // therefore take their starting count after this call.
    void storeFraming(const Framing& framing) {
        rig.desk().updateRaffle([&](Raffle& raffle) { raffle.framing = framing; });
        settle();
    }
    RaffleShow previewShow() { return find<RaffleScreen>(QStringLiteral("designPreview"))->show(); }
    void dropOn(const QList<QUrl>& urls) {
        QWidget* area = find<QWidget>(QStringLiteral("workArea"));
        // May live on the stack because sendEvent delivers both events before it returns.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(area->width() / 2, area->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        // The enter event alone has to raise the hover flag and the drop has to lower it again.
        QVERIFY(rig.state().over);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        // The drop is accepted even where the photo is refused later, as in refusedPhotos and
        // dropDuringThisProjectsRoll. Out of the offered copy and move it must settle on copy,
        // because a move would invite the source to delete the user's file.
        QVERIFY(drop.isAccepted());
        QVERIFY(!rig.state().over);
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
    }
};

// The position keeps the defaults of Framing, so comparing a stored value with this result also
// checks that the photo is centred.
Framing framing(bool fit, double zoom, std::optional<bool> soft = true) {
    Framing f;
    f.fit = fit;
    f.zoom = zoom;
    f.softMargins = soft;
    return f;
}

}  // namespace

// Two states run through these tests: the stored raffle and the draft that the preview shows
// during a drag or while typing. writes() tells them apart: the preview may change many times, but
// the count rises once, when the gesture or the editing ends.
class TestLookDesigner : public QObject {
    Q_OBJECT
  private slots:
    void newPhotoFraming_data();
    void newPhotoFraming();
    void framingRowFollowsTheFraming();
    void cropDragStoresOnce();
    void zoomDragStoresOnce();
    void zoomKeyStepStoresAtOnce();
    void paletteAndDefaultColour();
    void removingThePhotoHidesTheFraming();
    void applyingALookKeepsTitleAndPhoto();
    void titleIsStoredWhenEditingEnds();
    void typedTitleIsStoredWhenThePanelCloses();
    void pickedThroughThePanel();
    void refusedPhotos();
    void lateDropAfterAProjectSwitch();
    void dropDuringThisProjectsRoll();
    void previewPhases();
};

void TestLookDesigner::newPhotoFraming_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("whole");
    // A photo taller than wide would lose much of itself in a wide frame, so it starts whole; the
    // square one already counts as filling.
    QTest::newRow("portrait") << QSize(300, 400) << true;
    QTest::newRow("landscape") << QSize(400, 300) << false;
    QTest::newRow("square") << QSize(300, 300) << false;
}

void TestLookDesigner::newPhotoFraming() {
    QFETCH(QSize, size);
    QFETCH(bool, whole);
    Designer d;
    QVERIFY(!d.shown(QStringLiteral("framingRow")));
    QCOMPARE(d.find<QToolButton>(QStringLiteral("pickBackground"))->text(), QStringLiteral("拖入或选择图片"));
    d.install(d.rig.photo(QStringLiteral("p.png"), size));
    // Soft margins are stored as on in both modes, although their checkbox is shown just for a
    // photo seen whole.
    QCOMPARE(*d.rig.stored().framing, framing(whole, 1));
    QVERIFY(d.shown(QStringLiteral("framingRow")));
    QCOMPARE(d.find<QPushButton>(QStringLiteral("fitFraming"))->isChecked(), whole);
    QCOMPARE(d.find<QPushButton>(QStringLiteral("fillFraming"))->isChecked(), !whole);
    // The two controls exclude each other: margins matter when the whole photo is shown, zoom when
    // it fills the frame.
    QCOMPARE(d.shown(QStringLiteral("softMargins")), whole);
    QCOMPARE(d.shown(QStringLiteral("zoomControls")), !whole);
    if (whole) QVERIFY(d.find<QCheckBox>(QStringLiteral("softMargins"))->isChecked());
    QVERIFY(d.shown(QStringLiteral("cropMap")));
    QVERIFY(!d.previewShow().image.isNull());
}

void TestLookDesigner::framingRowFollowsTheFraming() {
    Designer d;
    d.install(d.rig.photo(QStringLiteral("p.png"), QSize(400, 300)));
    d.storeFraming(framing(true, 1));
    QCOMPARE(d.find<QLabel>(QStringLiteral("cropHint"))->text(), QStringLiteral("完整照片进入画面"));
    QVERIFY(d.shown(QStringLiteral("softMargins")));
    QVERIFY(!d.shown(QStringLiteral("zoomControls")));

    // The fit flag alone does not decide the mode: with a zoom above 1 the photo no longer shows
    // whole, so the row treats it as filling.
    d.storeFraming(framing(true, 1.5));
    QVERIFY(d.find<QPushButton>(QStringLiteral("fillFraming"))->isChecked());
    QVERIFY(d.shown(QStringLiteral("zoomControls")));
    QVERIFY(!d.shown(QStringLiteral("softMargins")));
    QCOMPARE(d.find<QLabel>(QStringLiteral("zoomValue"))->text(), QStringLiteral("1.5×"));
    QCOMPARE(d.find<QLabel>(QStringLiteral("cropHint"))->text(), QStringLiteral("拖动取景框选择显示区域"));

    // Choosing a mode starts it afresh; the toggle stores only the margins.
    d.find<QPushButton>(QStringLiteral("fitFraming"))->click();
    d.settle();
    QCOMPARE(*d.rig.stored().framing, framing(true, 1));
    d.find<QCheckBox>(QStringLiteral("softMargins"))->click();
    d.settle();
    QCOMPARE(*d.rig.stored().framing, framing(true, 1, false));

    // "复位" keeps the mode and margins and centres at zoom 1.
    Framing moved = framing(false, 3, false);
    moved.x = 0.1;
    moved.y = 0.9;
    d.storeFraming(moved);
    d.find<QPushButton>(QStringLiteral("resetFraming"))->click();
    d.settle();
    // Zoom 3 and the shifted position are gone, while the fill mode and the switched-off margins
    // remain.
    QCOMPARE(*d.rig.stored().framing, framing(false, 1, false));
}

void TestLookDesigner::cropDragStoresOnce() {
    Designer d;
    d.install(d.rig.photo(QStringLiteral("p.png"), QSize(1600, 900)));
    d.storeFraming(framing(false, 2));
    auto* map = d.find<RaffleCropMap>(QStringLiteral("cropMap"));
    // The map shows the 1600 by 900 photo as large as fits and centred, so scale turns photo
    // pixels into widget pixels and origin is the photo's corner. The test has to match the map's
    // own layout for the drag to start inside the box.
    const double scale = std::min(map->width() / 1600.0, map->height() / 900.0);
    const QPointF origin((map->width() - 1600 * scale) / 2, (map->height() - 900 * scale) / 2);
    const QPointF centre = origin + QPointF(800, 450) * scale;
    const int before = d.rig.writes();
    QList<double> drawn;
    // The callback runs after each of the four moves and notes what the preview shows at that
    // moment, before the button is released.
    dragMouse(map, centre, centre + QPointF(400, 0) * scale, 4, [&](int) {
        d.settle();
        drawn << d.previewShow().framing.x;
    });
    d.settle();
    QCOMPARE(d.rig.writes() - before, 1);
    // The preview followed the draft move by move. The box spans half the
    // photo, so a quarter of the photo's width covers half of its play.
    QCOMPARE(drawn.size(), 4);
    // At zoom 2 the box is 800 photo pixels wide and has 800 to move in. The drag covers 400 of
    // them in four steps, so each adds 0.125: from 0.5 to 0.625 after the first and to 1 after the
    // last.
    QVERIFY2(std::abs(drawn.first() - 0.625) < 0.01 && std::abs(drawn.last() - 1) < 0.01,
             qPrintable(QStringLiteral("%1 %2").arg(drawn.first()).arg(drawn.last())));
    QVERIFY(std::abs(d.rig.stored().framing->x - 1) < 0.01);
    // Compared exactly, because the drag has no vertical part and must leave this value untouched.
    QCOMPARE(d.rig.stored().framing->y, 0.5);
    // The draft has to go once it is stored, or it would keep covering later changes of the stored
    // framing.
    QVERIFY(!d.rig.state().transientFrame);

    // A photo seen whole reports nothing, not even at the end.
    d.storeFraming(framing(true, 1));
    const int whole = d.rig.writes();
    dragMouse(map, centre, centre + QPointF(40, 20));
    d.settle();
    QCOMPARE(d.rig.writes(), whole);
}

void TestLookDesigner::zoomDragStoresOnce() {
    Designer d;
    d.install(d.rig.photo(QStringLiteral("p.png"), QSize(400, 300)));
    auto* zoom = d.find<QSlider>(QStringLiteral("zoomSlider"));
    const int before = d.rig.writes();
    // Marks the slider as held, which makes the following positions drag moves and not finished
    // changes.
    zoom->setSliderDown(true);
    for (int value : {1200, 1700, 2500}) {
        zoom->setSliderPosition(value);
        d.settle();
        // The slider counts in thousandths: 1200 means a zoom of 1.2.
        QCOMPARE(d.previewShow().framing.zoom, value / 1000.0);
    }
    // Three moves, no write: the stored zoom is still 1 while the preview and the label already
    // show 2.5. Letting go below stores the last value once.
    QCOMPARE(d.rig.writes(), before);
    QCOMPARE(d.rig.stored().framing->zoom, 1.0);
    QCOMPARE(d.find<QLabel>(QStringLiteral("zoomValue"))->text(), QStringLiteral("2.5×"));
    zoom->setSliderDown(false);
    d.settle();
    QCOMPARE(d.rig.writes() - before, 1);
    QCOMPARE(d.rig.stored().framing->zoom, 2.5);
    QVERIFY(!d.rig.state().transientFrame);
}

void TestLookDesigner::zoomKeyStepStoresAtOnce() {
    Designer d;
    d.install(d.rig.photo(QStringLiteral("p.png"), QSize(400, 300)));
    auto* zoom = d.find<QSlider>(QStringLiteral("zoomSlider"));
    zoom->setFocus();
    // A key step has no press and release around it, so there is no later moment to store at. One
    // page step is 100 thousandths, from 1 to 1.1.
    QTest::keyClick(zoom, Qt::Key_PageUp);
    d.settle();
    QCOMPARE(d.rig.stored().framing->zoom, 1.1);
}

void TestLookDesigner::paletteAndDefaultColour() {
    Designer d;
    auto* palette = d.find<QComboBox>(QStringLiteral("palettePicker"));
    QCOMPARE(palette->count(), 4);
    QCOMPARE(palette->currentText(), QStringLiteral("香槟金"));

    d.find<ColorWell>(QStringLiteral("defaultColorWell"))->choose(QColor(255, 0, 0));
    d.settle();
    // Stored channels run from 0 to 1, so 255 becomes 1.
    QCOMPARE(d.rig.stored().defaultTextColor, std::optional(RaffleRGB{1, 0, 0}));
    // The custom entry exists just while a custom colour is set. It comes first and shifts the
    // presets by one, so the preset further down is found by its text and not by index.
    QCOMPARE(palette->count(), 5);
    QCOMPARE(palette->currentText(), QStringLiteral("自定义"));

    // "自定义" changes nothing; an invalid colour is ignored.
    const int before = d.rig.writes();
    emit palette->activated(0);
    d.find<ColorWell>(QStringLiteral("defaultColorWell"))->choose(QColor());
    d.settle();
    // The count did not move, so neither call stored anything, not even the same value again.
    QCOMPARE(d.rig.writes(), before);
    QCOMPARE(d.rig.stored().defaultTextColor, std::optional(RaffleRGB{1, 0, 0}));

    // A preset clears the custom colour.
    emit palette->activated(palette->findText(QStringLiteral("深莓红")));
    d.settle();
    QCOMPARE(d.rig.stored().ink, std::optional(RaffleInk::plum));
    QVERIFY(!d.rig.stored().defaultTextColor);
    QCOMPARE(palette->count(), 4);
    QCOMPARE(palette->currentText(), QStringLiteral("深莓红"));
    // Without a custom colour the well falls back to the colour of the chosen ink.
    QCOMPARE(d.find<ColorWell>(QStringLiteral("defaultColorWell"))->color(), inkColor(RaffleInk::plum));
}

void TestLookDesigner::removingThePhotoHidesTheFraming() {
    Designer d;
    d.install(d.rig.photo(QStringLiteral("p.png"), QSize(400, 300)));
    QVERIFY(d.shown(QStringLiteral("backgroundMenu")));
    d.find<QAction>(QStringLiteral("removeBackground"))->trigger();
    d.settle();
    QVERIFY(!d.rig.stored().background);
    // The framing goes together with the photo it was made for, so the next photo starts with a
    // framing of its own.
    QVERIFY(!d.rig.stored().framing);
    QVERIFY(!d.shown(QStringLiteral("framingRow")));
    QVERIFY(!d.shown(QStringLiteral("backgroundMenu")));
    QCOMPARE(d.find<QToolButton>(QStringLiteral("pickBackground"))->text(), QStringLiteral("拖入或选择图片"));
    QVERIFY(d.previewShow().image.isNull());
}

void TestLookDesigner::applyingALookKeepsTitleAndPhoto() {
    Designer d;
    d.rig.desk().setRafflePalette(RaffleInk::mint, RaffleRGB{0.2, 0.3, 0.4});
    d.find<QPushButton>(QStringLiteral("saveLook"))->click();
    QCOMPARE(*d.rig.desk().message.get(), QStringLiteral("已保存文字样式，不含背景照片或号码。"));

    // The look is saved from the first project and applied in a newly added one, which shows that
    // it is kept outside the project.
    d.rig.desk().nameProject(QStringLiteral("第二场"), true);
    const QUrl photo = d.rig.photo(QStringLiteral("p.png"), QSize(400, 300));
    // The new project gets a title and photo of its own before the look is applied, so a look that
    // carried either along would overwrite them here.
    d.rig.desk().updateRaffle([&](Raffle& raffle) {
        raffle.title = QStringLiteral("周年庆");
        raffle.background = photo;
    });
    d.find<QPushButton>(QStringLiteral("applyLook"))->click();
    d.settle();
    QCOMPARE(d.rig.stored().title, QStringLiteral("周年庆"));
    QCOMPARE(d.rig.stored().background, std::optional(photo));
    QCOMPARE(d.rig.stored().ink, std::optional(RaffleInk::mint));
    QCOMPARE(d.rig.stored().defaultTextColor, std::optional(RaffleRGB{0.2, 0.3, 0.4}));
}

void TestLookDesigner::titleIsStoredWhenEditingEnds() {
    Designer d(50000);
    auto* title = d.find<QLineEdit>(QStringLiteral("raffleTitleField"));
    QCOMPARE(title->text(), QStringLiteral("婚礼幸运抽奖"));
    title->setFocus();
    title->selectAll();
    // Counted after the focus and selection, so the difference covers the typing alone.
    const int before = d.rig.writes();
    // Chinese arrives through the input method, one committed word at a time.
    for (const QString& word : {QStringLiteral("周"), QStringLiteral("年")}) {
        QInputMethodEvent typed;
        // The first word replaces the selected default title and the second is added behind it,
        // which gives 周年.
        typed.setCommitString(word);
        QApplication::sendEvent(title, &typed);
    }
    d.settle();
    // The preview follows the typing; nothing is written meanwhile.
    QCOMPARE(d.rig.writes(), before);
    QCOMPARE(d.previewShow().title, QStringLiteral("周年"));
    // Return ends the editing in a QLineEdit, and that is the moment the title is written, once
    // for both words.
    QTest::keyClick(title, Qt::Key_Return);
    d.settle();
    QCOMPARE(d.rig.writes() - before, 1);
    QCOMPARE(d.rig.stored().title, QStringLiteral("周年"));

    // Emptied, the title is stored empty and the field shows its placeholder.
    title->selectAll();
    QTest::keyClick(title, Qt::Key_Backspace);
    QTest::keyClick(title, Qt::Key_Return);
    d.settle();
    QCOMPARE(d.rig.stored().title, QString());
    QCOMPARE(title->text(), QString());
    QCOMPARE(title->placeholderText(), QStringLiteral("婚礼幸运抽奖"));
    // The stored title is empty, yet the guest picture still needs one, so the preview falls back
    // to the default that the placeholder shows.
    QCOMPARE(d.previewShow().title, QStringLiteral("婚礼幸运抽奖"));
}

void TestLookDesigner::typedTitleIsStoredWhenThePanelCloses() {
    Designer d;
    auto* title = d.find<QLineEdit>(QStringLiteral("raffleTitleField"));
    title->setFocus();
    title->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("金婚"));
    QApplication::sendEvent(title, &typed);
    d.settle();
    QCOMPARE(d.rig.stored().title, QStringLiteral("婚礼幸运抽奖"));
    // Hiding the panel counts as the end of editing: without Return, the title would otherwise be
    // lost.
    d.rig.panel.setVisible(false);
    d.settle();
    QCOMPARE(d.rig.stored().title, QStringLiteral("金婚"));

    // Typed, then another project selected before the panel goes: neither project takes it.
    d.rig.panel.setVisible(true);
    title->setFocus();
    QApplication::sendEvent(title, &typed);
    d.settle();
    const QUuid first = d.rig.desk().project().id;
    // Adding the project also selects it, so when the panel closes, the text in the field belongs
    // to a project that is no longer current.
    d.rig.desk().nameProject(QStringLiteral("第二场"), true);
    d.rig.panel.setVisible(false);
    d.settle();
    QCOMPARE(d.rig.stored().title, QStringLiteral("婚礼幸运抽奖"));
    // The first project is not selected any more, so it is looked up by id; it must still hold the
    // title stored earlier.
    for (const Project& project : d.rig.desk().library->projects)
        if (project.id == first) QCOMPARE(project.raffle->title, QStringLiteral("金婚"));
}

void TestLookDesigner::pickedThroughThePanel() {
    Designer d;
    const QUrl photo = d.rig.photo(QStringLiteral("p.png"), QSize(300, 400));
    // One answer is queued for one panel. The second panel, opened by the replace action, finds
    // none left and counts as cancelled.
    d.rig.raffle.rig->dialogs->answers = {QList<QUrl>{photo}};
    d.find<QToolButton>(QStringLiteral("pickBackground"))->click();
    QTRY_COMPARE(d.rig.stored().background, std::optional(photo));
    // The panel offers pictures by name, as the image shelves' panels do.
    QCOMPARE(d.rig.raffle.rig->dialogs->shown.last().types, types(Shelf::image));
    QCOMPARE(d.rig.raffle.rig->dialogs->shown.last().typeName, QStringLiteral("图片"));
    // A cancelled panel changes nothing.
    const int before = d.rig.writes();
    d.find<QAction>(QStringLiteral("replaceBackground"))->trigger();
    // A change that must not happen gives no signal to wait for, so the test waits a fixed time
    // and then compares the count.
    QTest::qWait(50);
    QCOMPARE(d.rig.writes(), before);
    QCOMPARE(d.rig.stored().background, std::optional(photo));
}

void TestLookDesigner::refusedPhotos() {
    Designer d;
    const QUrl good = d.rig.photo(QStringLiteral("p.png"), QSize(400, 300));
    d.install(good);
    const Raffle before = d.rig.stored();
    // The name ends in .png but the content is no picture, so the refusal comes from reading the
    // file. It arrives after the drop, hence the wait for the message.
    d.dropOn({d.rig.junk(QStringLiteral("notes.png"))});
    QTRY_COMPARE(d.rig.desk().message.get(), std::optional(QStringLiteral("这张背景图片无法读取，请选择其他图片。")));
    // The whole raffle is compared, so the earlier photo and its framing must both survive the
    // refusal.
    QCOMPARE(d.rig.stored(), before);
    QVERIFY(!d.previewShow().image.isNull());

    // Cleared because both refusals give the same text; otherwise the second check could pass on
    // the first message.
    d.rig.desk().message = std::nullopt;
    d.designer.setBackground(QUrl(QStringLiteral("https://example.invalid/p.png")));
    // Checked without waiting: an address that is not a local file is refused before any decode
    // starts.
    QCOMPARE(d.rig.desk().message.get(), std::optional(QStringLiteral("这张背景图片无法读取，请选择其他图片。")));
    QCOMPARE(d.rig.stored(), before);
}

void TestLookDesigner::lateDropAfterAProjectSwitch() {
    Designer d;
    // Large enough that its decode is still under way when the project changes.
    const QUrl photo = d.rig.photo(QStringLiteral("p.jpg"), QSize(6000, 4000));
    const QUuid first = d.rig.desk().project().id;
    d.dropOn({photo});
    // Switched before the decode came back: neither project takes the photo.
    d.rig.desk().nameProject(QStringLiteral("第二场"), true);
    // Long enough for the decode to come back and be dropped. Its result must be matched with the
    // project that asked for it, not with the one selected on arrival.
    QTest::qWait(600);
    QVERIFY(!d.rig.stored().background);
    for (const Project& project : d.rig.desk().library->projects)
        if (project.id == first) QVERIFY(!project.raffle->background);
    // The late photo is dropped silently, as the picture itself was readable.
    QVERIFY(!d.rig.desk().message.get());
}

void TestLookDesigner::dropDuringThisProjectsRoll() {
    Designer d;
    d.rig.desk().presentRaffle(true);
    QVERIFY(d.rig.desk().isDrawing());
    const Raffle before = d.rig.stored();
    d.dropOn({d.rig.photo(QStringLiteral("p.png"), QSize(400, 300))});
    QTest::qWait(200);
    // During the roll the look is fixed: the drop is taken by the work area but changes neither
    // the raffle nor the preview, and gives no message.
    QCOMPARE(d.rig.stored(), before);
    QVERIFY(d.previewShow().image.isNull());
    QVERIFY(!d.rig.desk().message.get());
}

void TestLookDesigner::previewPhases() {
    // With no tickets in the raffle the preview has to invent sample numbers, as many as one round
    // draws.
    Designer d(0, 3);
    d.find<QPushButton>(QStringLiteral("phaseResult"))->click();
    d.settle();
    QCOMPARE(d.previewShow().phase, RaffleShow::Phase::result);
    QCOMPARE(d.previewShow().numbers, (QStringList{"520-001", "520-002", "520-003"}));
    // None of the sample winners counts as collected yet.
    QCOMPARE(d.previewShow().pending, d.previewShow().numbers);
    d.find<QPushButton>(QStringLiteral("phaseRolling"))->click();
    d.settle();
    // The rolling picture uses 24 numbers whatever the round size, here 3.
    QCOMPARE(d.previewShow().numbers.size(), 24);
    QVERIFY(d.find<QPushButton>(QStringLiteral("phaseRolling"))->isChecked());
}

QTEST_MAIN(TestLookDesigner)
#include "tst_look_designer.moc"
