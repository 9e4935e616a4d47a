/*
 * Serves ticket texts and their marks to a list view. Rows and marks are set separately, and a
 * mark is looked up by ticket text when the view asks, so the two sets may name tickets that are
 * not among the rows.
 */
#include "raffle_panel/RosterModel.h"

void RosterModel::setRows(const QStringList& tickets) {
    if (tickets == rows_) return;
    beginResetModel();
    rows_ = tickets;
    endResetModel();
}

void RosterModel::setMarks(const QSet<QString>& won, const QSet<QString>& replaced) {
    if (won == won_ && replaced == replaced_) return;
    won_ = won;
    replaced_ = replaced;
    // Without the check an empty list would announce a range ending at row -1.
    if (!rows_.isEmpty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {MarkRole});
}

RosterModel::Mark RosterModel::mark(const QString& ticket) const {
    // The winners are asked first, so a ticket in both sets reads as won.
    if (won_.contains(ticket)) return Mark::won;
    if (replaced_.contains(ticket)) return Mark::replaced;
    return Mark::none;
}

int RosterModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant RosterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    const QString& ticket = rows_.at(index.row());
    if (role == Qt::DisplayRole) return ticket;
    if (role == MarkRole) return int(mark(ticket));
    return {};
}
