/*
 * Goes once through the planned buttons of a deck and words the totals as a single Chinese status
 * line, which the rehearsal sheet shows when the deck is open.
 */
#include "tools/DeckSummary.h"

#include <QStringList>

QString deckSummary(const QList<SlidePlan>& pages) {
    int jumps = 0;
    int effects = 0;
    bool anyButton = false;
    QStringList limited;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        const SlidePlan& page = pages[index];
        for (const SlideButton& button : page.buttons) {
            anyButton = true;
            // Jumps and effects are counted apart, so a button with both a target page and actions
            // adds one to each.
            if (button.page) ++jumps;
            if (!button.actions.isEmpty()) ++effects;
        }
        if (page.limited) limited.append(QString::number(index + 1));
    }
    QString text = QStringLiteral("%1 页 · 跳转 %2 · 页内动作 %3").arg(pages.size()).arg(jumps).arg(effects);
    if (!limited.isEmpty()) return text + QStringLiteral(" · 效果受限页 ") + limited.join(QStringLiteral("、"));
    return text + (anyButton ? QStringLiteral(" · 请试点") : QStringLiteral(" · 静态翻页"));
}
