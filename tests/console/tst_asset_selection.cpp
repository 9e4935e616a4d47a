/*
 * Checks two rules of the asset shelf from tables: what a click does to the selected cards and
 * their anchor, and which action a key press stands for. Qt Test runs clickRule and shortcuts once
 * per row added by their _data partner, and QFETCH reads a row's columns by name, so names and
 * types must agree on both sides. Rows speak in shelf places and scene bits, which the test bodies
 * turn into ids and a ShortcutScene. Rows share nothing but the fixed card ids.
 */
#include "console/AssetSelection.h"
#include "console/AssetShortcut.h"

#include <QtTest>

// Cards are named by their place on the shelf, 1 to 7; 0 stands for no card.
namespace {

// The ids are random, so they are made once and kept in a static. With fresh ids on each call, the
// shelf given to choose would not hold the clicked card.
QList<QUuid> shelf() {
    static const QList<QUuid> cards = [] {
        QList<QUuid> made;
        for (int i = 0; i < 7; ++i) made.append(QUuid::createUuid());
        return made;
    }();
    return cards;
}
// Places count from 1, so place 3 reads index 2. Neither 0 nor -1 may be passed, which is why
// clickRule tests anchorBefore before asking for a card.
QUuid card(int place) {
    return shelf()[place - 1];
}
QList<QUuid> cards(const QList<int>& places) {
    QList<QUuid> ids;
    for (int place : places) ids.append(card(place));
    return ids;
}

}  // namespace

class AssetSelectionTest : public QObject {
    Q_OBJECT
  private slots:
    void clickRule_data() {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("anchorBefore");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<Qt::KeyboardModifiers>("flags");
        QTest::addColumn<bool>("managing");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("anchorAfter");
        QTest::addColumn<bool>("plain");

        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        // On macOS Qt reports the Command key as ControlModifier and the Control key as
        // MetaModifier, so the row for option and control sets Alt and Meta.
        const Qt::KeyboardModifiers command = Qt::ControlModifier;
        const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
        QTest::newRow("plain selects one card")
            << QList<int>{2, 3} << 2 << 5 << none << false << QList<int>{5} << 5 << true;
        QTest::newRow("option and control count as plain")
            << QList<int>{2} << 2 << 4 << Qt::KeyboardModifiers(Qt::AltModifier | Qt::MetaModifier) << false
            << QList<int>{4} << 4 << true;
        QTest::newRow("plain while managing toggles on")
            << QList<int>{2} << 2 << 4 << none << true << QList<int>{2, 4} << 4 << false;
        // The anchor follows the click even when the click takes the card out: 4 leaves the
        // selection and still becomes the anchor.
        QTest::newRow("plain while managing toggles off")
            << QList<int>{2, 4} << 2 << 4 << none << true << QList<int>{2} << 4 << false;
        QTest::newRow("command toggles") << QList<int>{3} << 3 << 6 << command << false << QList<int>{3, 6} << 6
                                         << false;
        QTest::newRow("command toggles off")
            << QList<int>{3, 6} << 3 << 3 << command << false << QList<int>{6} << 3 << false;
        QTest::newRow("shift from 5 back to 2")
            << QList<int>{5} << 5 << 2 << shift << false << QList<int>{2, 3, 4, 5} << 5 << false;
        // The anchor stayed at 5 after the first shift click, so this one spans 5 to 7 and drops
        // 2, 3 and 4.
        QTest::newRow("shift again to 7 replaces the range")
            << QList<int>{2, 3, 4, 5} << 5 << 7 << shift << false << QList<int>{5, 6, 7} << 5 << false;
        QTest::newRow("shift with command adds the range")
            << QList<int>{2, 3, 4, 5} << 5 << 7 << both << false << QList<int>{2, 3, 4, 5, 6, 7} << 5 << false;
        QTest::newRow("shift without anchor selects alone")
            << QList<int>{} << 0 << 3 << shift << false << QList<int>{3} << 3 << false;
        QTest::newRow("shift without anchor while managing toggles")
            << QList<int>{1} << 0 << 3 << shift << true << QList<int>{1, 3} << 3 << false;
        QTest::newRow("shift whose anchor left the shelf")
            << QList<int>{} << -1 << 4 << shift << false << QList<int>{4} << 4 << false;
        // Without an anchor there is no range to add, so the click toggles: 6 was selected, the
        // result is empty, and 6 becomes the anchor.
        QTest::newRow("shift with command without anchor toggles")
            << QList<int>{6} << 0 << 6 << both << false << QList<int>{} << 6 << false;
    }
    void clickRule() {
        QFETCH(QList<int>, before);
        QFETCH(int, anchorBefore);
        QFETCH(int, clicked);
        QFETCH(Qt::KeyboardModifiers, flags);
        QFETCH(bool, managing);
        QFETCH(QList<int>, after);
        QFETCH(int, anchorAfter);
        QFETCH(bool, plain);

        // Only ids is set here; with anchorBefore at 0 the anchor stays empty.
        AssetSelection selection{.ids = cards(before)};
        if (anchorBefore > 0) selection.anchor = card(anchorBefore);
        if (anchorBefore < 0) selection.anchor = QUuid::createUuid();  // a card of another shelf
        // choose changes the selection besides returning whether the click was plain, so ids and
        // anchor are read after it.
        QCOMPARE(selection.choose(card(clicked), shelf(), flags, managing), plain);
        // Both lists are sorted because the order of the ids is not under test. A missing or
        // doubled id still makes them differ.
        QList<QUuid> got = selection.ids;
        QList<QUuid> wanted = cards(after);
        std::sort(got.begin(), got.end());
        std::sort(wanted.begin(), wanted.end());
        QCOMPARE(got, wanted);
        QCOMPARE(selection.anchor, std::optional(card(anchorAfter)));
    }

    void shortcuts_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("scene");  // bits: 1 blocked, 2 clips, 4 undo here, 8 selection, 16 managing
        QTest::addColumn<AssetShortcut>("wanted");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers command = Qt::ControlModifier;
        QTest::newRow("command-A") << int(Qt::Key_A) << command << 2 << AssetShortcut::selectAll;
        QTest::newRow("command-A, keypad flag ignored")
            << int(Qt::Key_A) << (command | Qt::KeypadModifier) << 2 << AssetShortcut::selectAll;
        QTest::newRow("command-A on an empty shelf") << int(Qt::Key_A) << command << 0 << AssetShortcut::none;
        QTest::newRow("command-shift-A") << int(Qt::Key_A) << (command | Qt::ShiftModifier) << 2 << AssetShortcut::none;
        QTest::newRow("command-Z") << int(Qt::Key_Z) << command << 4 << AssetShortcut::undoRemoval;
        QTest::newRow("command-Z for another project") << int(Qt::Key_Z) << command << 0 << AssetShortcut::none;
        QTest::newRow("Delete") << int(Qt::Key_Backspace) << none << 8 << AssetShortcut::deleteSelection;
        QTest::newRow("Forward Delete with command")
            << int(Qt::Key_Delete) << command << 8 << AssetShortcut::deleteSelection;
        QTest::newRow("Delete with shift")
            << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 8 << AssetShortcut::none;
        QTest::newRow("Delete with option")
            << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::AltModifier) << 8 << AssetShortcut::none;
        QTest::newRow("Delete with control")
            << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::MetaModifier) << 8 << AssetShortcut::none;
        QTest::newRow("Delete with nothing selected") << int(Qt::Key_Delete) << none << 0 << AssetShortcut::none;
        QTest::newRow("Escape managing") << int(Qt::Key_Escape) << none << 16 << AssetShortcut::leaveMultiSelect;
        QTest::newRow("Escape not managing") << int(Qt::Key_Escape) << none << 8 << AssetShortcut::none;
        // Clips are there, so command-A would select them all, but blocked outranks it.
        QTest::newRow("blocked") << int(Qt::Key_A) << command << (1 | 2 | 8 | 16) << AssetShortcut::none;
        QTest::newRow("blocked Delete") << int(Qt::Key_Delete) << none << (1 | 8) << AssetShortcut::none;
    }
    void shortcuts() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, scene);
        QFETCH(AssetShortcut, wanted);
        // Each bit is masked out on its own: scene 1 | 2 | 8 | 16 is 27, and 27 & 4 is 0, so
        // undoHere is false and the other four are true.
        const ShortcutScene around{.blocked = bool(scene & 1),
                                   .shelfHasClips = bool(scene & 2),
                                   .undoHere = bool(scene & 4),
                                   .hasSelection = bool(scene & 8),
                                   .managing = bool(scene & 16)};
        QCOMPARE(assetShortcut(key, modifiers, around), wanted);
    }
};

// No widget is created here, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(AssetSelectionTest)
#include "tst_asset_selection.moc"
