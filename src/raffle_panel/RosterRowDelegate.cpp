/*
 * Paints a roster row in two layers: the standard item first, then the mark's text over its right
 * end. The mark travels as an int through MarkRole, and markText() decides both the wording and,
 * by an empty result, that nothing is added.
 */
#include "raffle_panel/RosterRowDelegate.h"

#include "kit/Theme.h"
#include "raffle_panel/RosterModel.h"

#include <QPainter>
#include <QStyle>

namespace {
constexpr int markInset = 8;
}

QString RosterRowDelegate::markText(int mark) {
    switch (RosterModel::Mark(mark)) {
        case RosterModel::Mark::won:
            return QStringLiteral("已中奖");
        case RosterModel::Mark::replaced:
            return QStringLiteral("已被重抽替换");
        case RosterModel::Mark::none:
            break;
    }
    // Reached for `none` and for an int that matches no mark.
    return {};
}

void RosterRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Goes first, because the base class paints the row's background and would cover a mark drawn
    // earlier.
    QStyledItemDelegate::paint(painter, option, index);
    const int mark = index.data(RosterModel::MarkRole).toInt();
    const QString text = markText(mark);
    if (text.isEmpty()) return;
    // The view uses the same painter for other rows, so the font and pen set below must not
    // outlast this one.
    painter->save();
    painter->setFont(Theme::font(Theme::TextStyle::callout));
    // A selected row is drawn in the accent colour: its mark takes the highlighted text colour there.
    if (option.state & QStyle::State_Selected)
        painter->setPen(option.palette.color(QPalette::HighlightedText));
    else
        painter->setPen(RosterModel::Mark(mark) == RosterModel::Mark::won ? Theme::accent() : Theme::secondaryText());
    painter->drawText(option.rect.adjusted(0, 0, -markInset, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    painter->restore();
}
