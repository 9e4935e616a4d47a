/*
 * Feeds a SheetSlot lists of wanted sheets and checks which dialog it then holds, how many were
 * made and how often a close was reported as a dismissal. Rig supplies the dialog factory and
 * counts both callbacks; each call of its show plays one refresh of the state. Closed dialogs are
 * deleted through posted events, so the tests flush those before they expect a pointer to be null.
 */
#include "kit/SheetSlot.h"

#include <QDialog>
#include <QPointer>
#include <QtTest>

// One sheet at a time: the open sheet stays while its kind and identity are
// wanted, is replaced when the identity changes, closes when nothing is
// wanted, and only the operator's close dismisses what asked for it.
class SheetSlotTest : public QObject {
    Q_OBJECT

    struct Rig {
        // Declared before the slot and so destroyed after it; the dialogs are children of this
        // window and outlive the slot if still open.
        QWidget window;
        SheetSlot slot;
        int made = 0;
        int dismissed = 0;

        Rig() { window.show(); }
        void show(const QList<std::pair<QString, QString>>& wanted) {
            QList<SheetSlot::Wanted> sheets;
            for (const auto& [kind, identity] : wanted) sheets.append({kind, identity, [this] { ++dismissed; }});
            slot.show(sheets, [this](const QString& kind) -> QDialog* {
                // A null return means that this kind has no sheet. It leaves made alone, so the
                // counter covers real dialogs only.
                if (kind == QStringLiteral("none")) return nullptr;
                ++made;
                auto* dialog = new QDialog(&window);
                dialog->setObjectName(kind);
                return dialog;
            });
        }
        // The factory stored the kind as the object name, which makes the open kind readable from
        // outside; an empty string means no sheet is open.
        QString openKind() const { return slot.dialog() ? slot.dialog()->objectName() : QString(); }
    };

    using Wanted = QList<std::pair<QString, QString>>;

  private slots:
    void keepsOrReplaces_data() {
        QTest::addColumn<Wanted>("first");
        QTest::addColumn<Wanted>("then");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("open");
        const Wanted a1{{"a", "1"}};
        QTest::newRow("same identity") << a1 << a1 << true << "a";
        QTest::newRow("another identity") << a1 << Wanted{{"a", "2"}} << false << "a";
        // An empty identity means the kind is not wanted: "a" is passed over and "b" opens in its
        // place.
        QTest::newRow("another kind") << a1 << Wanted{{"a", ""}, {"b", "1"}} << false << "b";
        QTest::newRow("nothing wanted") << a1 << Wanted{{"a", ""}} << false << "";
        // List order decides only what opens in a free slot. "b" stands first, yet the open "a" is
        // still wanted as "1" and stays.
        QTest::newRow("an earlier sheet waits") << a1 << Wanted{{"b", "on"}, {"a", "1"}} << true << "a";
        // The factory gives null for "none", so the slot moves on to "a" in the same refresh; the
        // second refresh then keeps that dialog.
        QTest::newRow("a kind without a sheet") << Wanted{{"none", "on"}, {"a", "1"}} << a1 << true << "a";
    }
    void keepsOrReplaces() {
        QFETCH(Wanted, first);
        QFETCH(Wanted, then);
        QFETCH(bool, kept);
        QFETCH(QString, open);
        Rig rig;
        rig.show(first);
        QPointer<QDialog> before = rig.slot.dialog();
        QVERIFY(before && before->isVisible());

        rig.show(then);
        QCOMPARE(rig.openKind(), open);
        // Must run before the deferred deletes: with nothing wanted dialog() is null, and the two
        // differ only while the old dialog still exists.
        QCOMPARE(rig.slot.dialog() == before, kept);
        // A kept sheet was made once, and so was one that closed without a successor; a replaced
        // sheet brings the count to 2.
        QCOMPARE(rig.made, kept ? 1 : (open.isEmpty() ? 1 : 2));
        if (!kept) {
            // No event loop runs here, so deletions posted with deleteLater have to be delivered
            // by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!before);
        }
        if (rig.slot.dialog()) QVERIFY(rig.slot.dialog()->isVisible());
        QCOMPARE(rig.dismissed, 0);  // closing by a change of state dismisses nothing
    }

    void operatorCloseDismissesOnce_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel") << 0;
        QTest::newRow("done") << 1;
        QTest::newRow("window close") << 2;
    }
    void operatorCloseDismissesOnce() {
        QFETCH(int, how);
        Rig rig;
        rig.show({{"a", "1"}});
        QPointer<QDialog> sheet = rig.slot.dialog();
        if (how == 0) sheet->reject();
        if (how == 1) sheet->accept();
        if (how == 2) sheet->close();
        QCOMPARE(rig.dismissed, 1);
        QVERIFY(!rig.slot.dialog());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!sheet);
        // Checked again after the deletion, since destroying the dialog must not count as a second
        // close.
        QCOMPARE(rig.dismissed, 1);

        // The state still asks for it: the next refresh opens it afresh.
        rig.show({{"a", "1"}});
        QVERIFY(rig.slot.dialog() && rig.slot.dialog() != sheet);
        QCOMPARE(rig.made, 2);
    }

    void endingWithTheWindowDismissesNothing() {
        QPointer<QDialog> sheet;
        int dismissed = 0;
        {
            // The slot is destroyed first, then the window together with its child dialog. Neither
            // step is the operator's close, so the callback must stay silent.
            QWidget window;
            SheetSlot slot;
            slot.show({{"a", "1", [&] { ++dismissed; }}}, [&](const QString&) { return new QDialog(&window); });
            sheet = slot.dialog();
        }
        QVERIFY(!sheet);
        QCOMPARE(dismissed, 0);
    }
};

QTEST_MAIN(SheetSlotTest)
#include "tst_sheet_slot.moc"
