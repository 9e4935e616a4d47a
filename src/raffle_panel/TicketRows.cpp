/*
 * Offers a flat list of tickets with check boxes, narrowed by a search. A row leads through shown_
 * to an index in tickets_, while chosen_ holds the ticket texts themselves, which is why ticks
 * survive a change of filter. Ticks from a view arrive in setData() and end in setChecked(), which
 * applies the limit and emits the signals.
 */
#include "raffle_panel/TicketRows.h"

TicketRows::TicketRows(QStringList tickets, QSet<QString> chosen, QObject* parent)
    : QAbstractListModel(parent), tickets_(std::move(tickets)), chosen_(std::move(chosen)) {
    // Fills shown_ with every ticket; until then the model has no rows.
    filter({});
}

int TicketRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant TicketRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_.size()) return {};
    const QString& ticket = tickets_[shown_[index.row()]];
    if (role == Qt::DisplayRole) return ticket;
    if (role == Qt::CheckStateRole) return chosen_.contains(ticket) ? Qt::Checked : Qt::Unchecked;
    return {};
}

Qt::ItemFlags TicketRows::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= shown_.size()) return Qt::NoItemFlags;
    const bool ticked = chosen_.contains(tickets_[shown_[index.row()]]);
    // Ticked rows can always be unticked.
    return Qt::ItemIsUserCheckable | (ticked || !full() ? Qt::ItemIsEnabled : Qt::NoItemFlags);
}

bool TicketRows::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= shown_.size()) return false;
    // A disabled row is an unticked one while the limit is reached.
    if (!(flags(index) & Qt::ItemIsEnabled)) return false;
    setChecked(tickets_[shown_[index.row()]], value.toInt() == Qt::Checked);
    return true;
}

void TicketRows::setChecked(const QString& ticket, bool on) {
    // No change, no signal.
    if (on == chosen_.contains(ticket)) return;
    // Repeats the limit for callers that do not come through setData().
    if (on && full()) return;
    if (on)
        chosen_.insert(ticket);
    else
        chosen_.remove(ticket);
    // The limit may have changed which rows are enabled.
    if (!shown_.isEmpty()) emit dataChanged(index(0), index(int(shown_.size()) - 1));
    emit chosenChanged();
}

void TicketRows::clear() {
    if (chosen_.isEmpty()) return;
    chosen_.clear();
    if (!shown_.isEmpty()) emit dataChanged(index(0), index(int(shown_.size()) - 1));
    emit chosenChanged();
}

// With the tickets 001, 014 and 020, the text "14" leaves shown_ = [1], so row 0 is 014. The reset
// tells views that all row numbers are void.
void TicketRows::filter(const QString& text) {
    beginResetModel();
    shown_.clear();
    shown_.reserve(tickets_.size());
    for (qsizetype at = 0; at < tickets_.size(); ++at)
        if (text.isEmpty() || tickets_[at].contains(text, Qt::CaseInsensitive)) shown_.append(at);
    endResetModel();
}

// Existing ticks stay even above the limit: with 15 ticked and a limit of 12, four must go before
// another fits.
void TicketRows::setLimit(qsizetype limit) {
    limit_ = limit;
    if (!shown_.isEmpty()) emit dataChanged(index(0), index(int(shown_.size()) - 1));
}

QStringList TicketRows::shown() const {
    QStringList all;
    for (qsizetype at : shown_) all.append(tickets_[at]);
    return all;
}
