/*
 * Takes the venue sheet from opening, through typed text and clicked buttons, to the project that
 * Apply writes. Each test makes its own Rig, calls open() before anything else and then reaches
 * the controls by object name. While the sheet is open the tests read its field texts and the
 * preview's geometry; after Apply they read the desk's project. The counted syncs and the raw
 * stored library tell whether anything was written, and in how many steps.
 */
#include "controller/DeskRig.h"
#include "kit/AdjustRow.h"
#include "kit/Theme.h"
#include "tools/VenuePanel.h"
#include "tools/VenuePreview.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The box around every pixel of the preview's grab near the accent colour.
QRect accentBox(QWidget* preview) {
    // RGB32 drops the alpha channel, so plain colour values are compared. At a device pixel ratio
    // of 1 the grab's pixels are also the widget's coordinates, which lets the box be held against
    // screen().
    const QImage grab = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor accent = Theme::accent();
    QRect box;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            const QColor seen = grab.pixelColor(x, y);
            // The margin of 40 per channel takes in edge pixels that are slightly blended with
            // their surroundings.
            if (std::abs(seen.red() - accent.red()) < 40 && std::abs(seen.green() - accent.green()) < 40 &&
                std::abs(seen.blue() - accent.blue()) < 40)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

}  // namespace

// The banquet hall and screen sheet: its working copies, the ratio field and
// presets, the safe-area outline, and the one project change it writes.
class VenuePanelTest : public QObject {
    Q_OBJECT

    struct Rig : DeskRig {
        // Being a member of the derived struct, the panel is destroyed before DeskRig and its
        // desk, to which it was given a reference.
        std::unique_ptr<VenuePanel> panel;

        // The sheet as the console opens it for the selected project.
        VenuePanel& open() {
            // Values the project lacks open as an empty venue, 16:9 and no inset. The returned
            // reference holds until the next open(), which replaces the panel.
            const Project& project = desk->project();
            panel = std::make_unique<VenuePanel>(*desk, project.venue.value_or(QString()),
                                                 project.ratio.value_or(16.0 / 9.0), project.safeInset.value_or(0));
            panel->show();
            return *panel;
        }
        template <typename W = QWidget>
        W* find(const QString& name) {
            return panel->findChild<W*>(name);
        }
        // Selecting everything first makes the first key replace the old number instead of adding
        // to it; Return then commits the text.
        void typeRatio(const QString& text) {
            auto* field = find<QLineEdit>("ratioField");
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Return);
        }
        void click(const QString& name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
        // Reads the bytes in the settings store, not the desk's state, so it shows what was really
        // written.
        QByteArray storedLibrary() const {
            return defaults.value(QString::fromLatin1(LibraryState::storeKey)).toByteArray();
        }
    };

  private slots:
    // QtTest calls this after each test and each data row, failed ones included, so a changed
    // default locale does not reach the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void bareProjectOpensAtSixteenNinthsAndStoresAllThree() {
        Rig rig;
        VenuePanel& panel = rig.open();
        QCOMPARE(rig.find<QLineEdit>("ratioField")->text(), QLocale().toString(16.0 / 9.0, 'f', 3));
        QCOMPARE(rig.find<QLineEdit>("ratioField")->text(), QStringLiteral("1.778"));
        // Counted just before Apply: the single sync that follows shows that venue, ratio and
        // inset are written as one change.
        const int syncs = rig.defaults.syncs;
        rig.click("venueApply");
        QVERIFY(!panel.isVisible());
        QCOMPARE(rig.defaults.syncs, syncs + 1);
        const Project& stored = rig.desk->project();
        // The full 16/9 is stored, not the 1.778 of the field, so an untouched field does not
        // round the ratio.
        QCOMPARE(stored.ratio, 16.0 / 9.0);
        QCOMPARE(stored.venue, QString(""));
        // An empty venue is a value of its own, distinct from a project that has none.
        QVERIFY(stored.venue.has_value());
        QCOMPARE(stored.safeInset, 0.0);
    }

    // The first two rows lie outside the range and land on its ends, 6 and 0.4; the third passes
    // unchanged.
    void typedRatioIsHeldWithinRangeButShownAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("held");
        QTest::newRow("10") << "10" << 6.0;
        QTest::newRow("0.1") << "0.1" << 0.4;
        QTest::newRow("2.5") << "2.5" << 2.5;
    }
    void typedRatioIsHeldWithinRangeButShownAsTyped() {
        QFETCH(QString, typed);
        QFETCH(double, held);
        Rig rig;
        rig.open();
        rig.typeRatio(typed);
        QCOMPARE(rig.find<QLineEdit>("ratioField")->text(), typed);
        // The preview's shape shows the held ratio before Apply: with 10 typed, the field still
        // says 10 while the screen is drawn at 6 to 1.
        const QRectF screen = rig.find<VenuePreview>("venuePreview")->screen();
        QVERIFY(std::abs(screen.width() / screen.height() - held) < 0.001);
        rig.click("venueApply");
        QCOMPARE(rig.desk->project().ratio, held);
    }

    void ratioFieldFollowsTheLocale() {
        // Set before the sheet opens, because the field is filled on opening. German writes a
        // decimal comma, so 1,778 is shown and 2,5 is typed.
        QLocale::setDefault(QLocale(QLocale::German));
        Rig rig;
        rig.open();
        QCOMPARE(rig.find<QLineEdit>("ratioField")->text(), QLocale().toString(16.0 / 9.0, 'f', 3));
        rig.typeRatio(QLocale().toString(2.5, 'f', 1));
        rig.click("venueApply");
        QCOMPARE(rig.desk->project().ratio, 2.5);
    }

    void presetsAreWrittenWithTheRatioSign() {
        Rig rig;
        rig.open();
        QCOMPARE(rig.find<QPushButton>("ratio16x9")->text(), QString::fromUtf8("16\u22369"));
        QCOMPARE(rig.find<QPushButton>("ratio21x9")->text(), QString::fromUtf8("21\u22369"));
        QCOMPARE(rig.find<QPushButton>("ratio32x9")->text(), QString::fromUtf8("32\u22369"));
        rig.click("ratio21x9");
        QCOMPARE(rig.find<QLineEdit>("ratioField")->text(), QStringLiteral("2.333"));
        rig.click("venueApply");
        // A preset keeps its exact quotient, although the field shows only three decimals.
        QCOMPARE(rig.desk->project().ratio, 21.0 / 9.0);
    }

    void cancelAfterAPresetChangesNothing() {
        Rig rig;
        QVERIFY(rig.desk->mutateProject([](Project& project) { project.venue = QStringLiteral("金厅 · 晚宴"); }));
        // Both references are taken after the venue was stored, so that write does not count
        // against the cancel.
        const QByteArray before = rig.storedLibrary();
        const int syncs = rig.defaults.syncs;
        VenuePanel& panel = rig.open();
        rig.click("ratio32x9");
        rig.find<AdjustRow>("insetRow")->commitText("12");
        rig.click("venueCancel");
        QVERIFY(!panel.isVisible());
        QCOMPARE(rig.storedLibrary(), before);
        QCOMPARE(rig.defaults.syncs, syncs);
        // Still absent, rather than filled with the 16:9 the sheet opened with.
        QVERIFY(!rig.desk->project().ratio);
    }

    void emptyVenueIsStoredEmpty() {
        Rig rig;
        QVERIFY(rig.desk->mutateProject([](Project& project) { project.venue = QStringLiteral("Hall"); }));
        rig.open();
        auto* venue = rig.find<QLineEdit>("venueField");
        QCOMPARE(venue->text(), QStringLiteral("Hall"));
        venue->setFocus();
        venue->selectAll();
        QTest::keyClick(venue, Qt::Key_Backspace);
        // Clicked without Return in the field first: Apply takes the text as it stands.
        rig.click("venueApply");
        QCOMPARE(rig.desk->project().venue, QString(""));
        QVERIFY(rig.desk->project().venue.has_value());
    }

    // The inset is a percentage taken from both sides: 15 leaves 1 - 2 × 0.15 = 0.7 of each
    // dimension.
    void outlineMarksWhatTheInsetLeaves_data() {
        QTest::addColumn<double>("inset");
        QTest::addColumn<double>("share");
        QTest::newRow("15") << 15.0 << 0.7;
        QTest::newRow("0") << 0.0 << 1.0;
    }
    void outlineMarksWhatTheInsetLeaves() {
        QFETCH(double, inset);
        QFETCH(double, share);
        Rig rig;
        rig.open();
        rig.find<AdjustRow>("insetRow")->commitText(QString::number(inset));
        QCOMPARE(rig.panel->inset(), inset);
        auto* preview = rig.find<VenuePreview>("venuePreview");
        const QRectF screen = preview->screen();
        // Works only while the outline is the one thing in the preview drawn near the accent
        // colour; anything else would widen the box.
        const QRect outline = accentBox(preview);
        // The stroke lies inside the screen's edge; its outer box is the share of the screen.
        QVERIFY2(std::abs(outline.width() - screen.width() * share) <= 2.5,
                 qPrintable(QStringLiteral("%1 of %2").arg(outline.width()).arg(screen.width())));
        QVERIFY(std::abs(outline.height() - screen.height() * share) <= 2.5);
        QVERIFY(std::abs(outline.center().x() - screen.center().x()) <= 1.5);
        QVERIFY(std::abs(outline.center().y() - screen.center().y()) <= 1.5);
        // With no inset the outline has to reach the screen's own edges, with a pixel of play on
        // either side.
        if (inset == 0) QVERIFY(QRectF(outline).adjusted(-1, -1, 1, 1).contains(screen.adjusted(1, 1, -1, -1)));
        rig.click("venueApply");
        QCOMPARE(rig.desk->project().safeInset, inset);
    }
};

QTEST_MAIN(VenuePanelTest)
#include "tst_venue_panel.moc"
