// The one-line description of a deck's slide plans.
#include "tools/DeckSummary.h"

#include <QtTest>

namespace {

// Sets a page and no actions, so it adds to the jump count alone. Page 0 is a real target: jump(0)
// counts as a jump below, while a button whose page was left unset does not.
SlideButton jump(int page) {
    SlideButton button;
    button.page = page;
    return button;
}

SlideButton effect() {
    SlideButton button;
    button.actions = {SlideAction{.kind = QStringLiteral("show"), .target = QStringLiteral("7")}};
    return button;
}

SlidePlan plan(QList<SlideButton> buttons = {}, bool limited = false) {
    SlidePlan made;
    made.buttons = std::move(buttons);
    made.limited = limited;
    return made;
}

}  // namespace

class TstDeckSummary : public QObject {
    Q_OBJECT
  private slots:
    void summary_data() {
        QTest::addColumn<QList<SlidePlan>>("pages");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QList<SlidePlan>{} << "0 页 · 跳转 0 · 页内动作 0 · 静态翻页";
        // Limited pages are named by position counted from one, so the third plan is reported as
        // 3.
        QTest::newRow("three pages") << QList<SlidePlan>{plan({jump(2), effect()}), plan(), plan({}, true)}
                                     << "3 页 · 跳转 1 · 页内动作 1 · 效果受限页 3";
        QTest::newRow("twelve plain pages") << QList<SlidePlan>(12) << "12 页 · 跳转 0 · 页内动作 0 · 静态翻页";
        // The limited pages take the place of the closing advice, even though page 3 holds a jump.
        QTest::newRow("pages 2 and 5 limited")
            << QList<SlidePlan>{plan(), plan({}, true), plan({jump(0)}), plan(), plan({}, true)}
            << "5 页 · 跳转 1 · 页内动作 0 · 效果受限页 2、5";
        // A button with neither page nor actions adds to no count, yet it keeps the deck from
        // being called static.
        QTest::newRow("a bare button") << QList<SlidePlan>{plan(), plan({SlideButton{}})}
                                       << "2 页 · 跳转 0 · 页内动作 0 · 请试点";
        SlideButton both = jump(1);
        both.actions = effect().actions;
        // Each of the two buttons adds one to both counts, giving 2 and 2.
        QTest::newRow("a jump with actions counts twice")
            << QList<SlidePlan>{plan({both, both})} << "1 页 · 跳转 2 · 页内动作 2 · 请试点";
    }
    void summary() {
        QFETCH(QList<SlidePlan>, pages);
        QFETCH(QString, text);
        QCOMPARE(deckSummary(pages), text);
    }
};

QTEST_GUILESS_MAIN(TstDeckSummary)
#include "tst_deck_summary.moc"
