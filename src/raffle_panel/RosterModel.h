#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <QString>
#include <QStringList>

// The roster list's rows: the tickets the search shows, each with its status
// mark. It is reset only when the rows change; a change of the marks alone
// repaints the rows and keeps the view's selection.
class RosterModel final : public QAbstractListModel {
    Q_OBJECT
  public:
    enum Role { MarkRole = Qt::UserRole + 1 };
    enum class Mark { none, won, replaced };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const QStringList& tickets);
    void setMarks(const QSet<QString>& won, const QSet<QString>& replaced);

    const QStringList& rows() const { return rows_; }
    Mark mark(const QString& ticket) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    QStringList rows_;
    QSet<QString> won_;
    QSet<QString> replaced_;
};
