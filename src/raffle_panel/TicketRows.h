#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The tickets a selection offers as checkable rows, filtered by a search
// text; ticks are kept for hidden rows too. A model, not one item object per
// row: a roster may offer 50000 numbers.
class TicketRows final : public QAbstractListModel {
    Q_OBJECT
  public:
    TicketRows(QStringList tickets, QSet<QString> chosen, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Shows only the tickets that contain `text`, ignoring case; empty: all.
    void filter(const QString& text);
    // At most `limit` ticks: once that many are ticked, unticked rows are disabled. 0: no limit.
    void setLimit(qsizetype limit);

    const QSet<QString>& chosen() const { return chosen_; }
    void setChecked(const QString& ticket, bool on);
    void clear();
    // The tickets shown, in order.
    QStringList shown() const;

  signals:
    void chosenChanged();

  private:
    bool full() const { return limit_ > 0 && chosen_.size() >= limit_; }

    QStringList tickets_;
    QList<qsizetype> shown_;  // indices into tickets_
    QSet<QString> chosen_;
    qsizetype limit_ = 0;
};
