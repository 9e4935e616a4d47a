#pragma once

#include <QStyledItemDelegate>

// One roster row: the ticket with digits of one width, and at the row's end
// its status mark, "已中奖" in the accent colour or "已被重抽替换" in the
// secondary colour.
class RosterRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QString markText(int mark);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
