/*
 * Drives the slide controls with a scripted playback and checks that the two stay in step. A case
 * makes the playback from slide plans, hands it to the controls, clicks push buttons found by
 * object name, and compares the playback's state or the texts, tooltips and enabled or hidden
 * state of the widgets. The playback is declared before the controls and so outlives them, except
 * in the last case, where it has to end first.
 */
#include "kit/Theme.h"
#include "slide_views/SlideButtons.h"
#include "slides/ScriptedPlayback.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// An unknown object name gives null, so a renamed widget ends the case in a null dereference, not
// in a failed check.
QPushButton* key(SlideButtons& buttons, const char* name) {
    return buttons.findChild<QPushButton*>(QString::fromLatin1(name));
}
QLabel* text(SlideButtons& buttons, const char* name) {
    return buttons.findChild<QLabel*>(QString::fromLatin1(name));
}

// Each plan's base is its page number: plainPages(3) gives bases 0, 1 and 2.
QList<SlidePlan> plainPages(int count) {
    QList<SlidePlan> plans;
    for (int page = 0; page < count; ++page) plans << SlidePlan{.base = page};
    return plans;
}

}  // namespace

// The console's slide controls follow the playback and drive it.
class SlideButtonsTest : public QObject {
    Q_OBJECT

  private slots:
    void aSinglePageDisablesBothPageButtons() {
        ScriptedPlayback playback(plainPages(1));
        SlideButtons buttons(playback.playback.get());
        QVERIFY(!key(buttons, "slidePrevious")->isEnabled());
        QVERIFY(!key(buttons, "slideNext")->isEnabled());
        QVERIFY(key(buttons, "slideReset")->isEnabled());
        QCOMPARE(key(buttons, "slideReset")->toolTip(), QStringLiteral("回到首页，重置动画"));
        QCOMPARE(text(buttons, "slideCounter")->text(), QStringLiteral("1 / 1"));
    }

    // The page buttons count from the page asked for; the counter shows the page on screen.
    void twoQuickNextsAskForTwoPagesAhead() {
        ScriptedPlayback playback(plainPages(4));
        // Holds the pages back until the clock moves on by 1, so the page asked for and the page
        // on screen can differ in between.
        playback.frames->delayAll(1);
        SlideButtons buttons(playback.playback.get());
        QTest::mouseClick(key(buttons, "slideNext"), Qt::LeftButton);
        QTest::mouseClick(key(buttons, "slideNext"), Qt::LeftButton);
        QCOMPARE(playback->targetIndex(), 2);
        QCOMPARE(text(buttons, "slideCounter")->text(), QStringLiteral("1 / 4"));
        // The target is 2 while page 0 is still on screen, so going back is already possible.
        QVERIFY(key(buttons, "slidePrevious")->isEnabled());
        playback.clock.advance(1);
        QTRY_COMPARE(playback->index(), 2);
        QCOMPARE(text(buttons, "slideCounter")->text(), QStringLiteral("3 / 4"));
        QTest::mouseClick(key(buttons, "slideReset"), Qt::LeftButton);
        QCOMPARE(playback->targetIndex(), 0);
    }

    void aFailedPageIsToldInOrange() {
        ScriptedPlayback playback(plainPages(2));
        // Page 1, the second one, has to be marked before the click that asks for it.
        playback.frames->failing.insert(1);
        SlideButtons buttons(playback.playback.get());
        // The controls are not shown in these tests, so isVisible() would be false either way;
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(text(buttons, "slidePageError")->isHidden());
        QTest::mouseClick(key(buttons, "slideNext"), Qt::LeftButton);
        QTRY_VERIFY(playback->pageError().has_value());
        QLabel* error = text(buttons, "slidePageError");
        QVERIFY(!error->isHidden());
        QCOMPARE(error->text(), QStringLiteral("这一页的画面读取失败。"));
        QVERIFY(error->styleSheet().contains(Theme::css(Theme::warning())));
    }

    void guidesToggleOnlyWithButtons_data() {
        QTest::addColumn<bool>("withButtons");
        QTest::newRow("a page with a button") << true;
        QTest::newRow("a page without buttons") << false;
    }
    void guidesToggleOnlyWithButtons() {
        QFETCH(bool, withButtons);
        SlidePlan plan{.base = 0};
        if (withButtons) plan.buttons << slideJump("j", 0);
        ScriptedPlayback playback({plan});
        SlideButtons buttons(playback.playback.get());
        QPushButton* guides = key(buttons, "slideGuides");
        QCOMPARE(guides->isHidden(), !withButtons);
        QCOMPARE(guides->toolTip(), QStringLiteral("只在控台标出原稿按钮的位置。直接点画面即可触发。"));
        if (!withButtons) return;
        QTest::mouseClick(guides, Qt::LeftButton);
        QVERIFY(playback->guides());
        // The other direction: a change made in the playback has to uncheck the button without a
        // click.
        playback->setGuides(false);
        QVERIFY(!guides->isChecked());
    }

    void unsupportedEffectsAreNoted_data() {
        QTest::addColumn<bool>("limited");
        QTest::newRow("limited") << true;
        QTest::newRow("complete") << false;
    }
    void unsupportedEffectsAreNoted() {
        QFETCH(bool, limited);
        ScriptedPlayback playback({SlidePlan{.base = 0, .limited = limited}});
        SlideButtons buttons(playback.playback.get());
        QLabel* note = text(buttons, "slideLimited");
        QCOMPARE(note->isHidden(), !limited);
        // Checked in both rows, so the text has to be set even while the label is hidden.
        QCOMPARE(note->text(), QStringLiteral("部分效果未支持"));
    }

    // The controls follow the deck they are given and forget one that ends.
    void followTheDeckTheyAreGiven() {
        SlideButtons buttons(nullptr);
        QVERIFY(!key(buttons, "slideNext")->isEnabled());
        {
            ScriptedPlayback playback(plainPages(3));
            buttons.setPlayback(playback.playback.get());
            QVERIFY(key(buttons, "slideNext")->isEnabled());
            QCOMPARE(text(buttons, "slideCounter")->text(), QStringLiteral("1 / 3"));
        }
        // The playback has gone out of scope here, so the controls must have dropped their pointer
        // to it and disabled paging.
        QVERIFY(!buttons.playback());
        QVERIFY(!key(buttons, "slideNext")->isEnabled());
    }
};

QTEST_MAIN(SlideButtonsTest)
#include "tst_slide_buttons.moc"
