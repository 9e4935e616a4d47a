#pragma once

#include "raffle_panel/RaffleStepView.h"

#include "raffle/DrawRound.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QItemSelection;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class RafflePanel;
class RosterModel;

// The step "号码名单": the roster's counts, its search, the list with its
// selection keyed by ticket text, and the deletion of the selected tickets.
// The search and the selection are the panel's working state; the roster
// itself is read from the controller.
class RosterView final : public RaffleStepView {
    Q_OBJECT
  public:
    explicit RosterView(RafflePanel& panel, QWidget* parent = nullptr);

    // The roster as the search shows it, in stored order.
    const QStringList& filtered() const;
    const QSet<QString>& selection() const;
    const QString& search() const;
    // Deletes the selected tickets, hidden ones included, in one raffle edit.
    // Dropped, with the selection kept, while any round rolls.
    void removeSelection();
    // Replaces the selection with every ticket the search shows.
    void selectAll();
    // Re-reads the controller (the panel calls it once per turn while the step
    // is shown); the list changes only when the roster or the marks changed
    // since the last look.
    void refresh() override;

  signals:
    // "生成号码…": the panel presents the ticket generator.
    void generateRequested();

  private:
    void setSearch(const QString& text);
    void showRows(const QStringList& rows);
    void selectShownRows();
    void followViewSelection(const QItemSelection& selected, const QItemSelection& deselected);
    void updateControls();

    void setSelection(const std::function<void(QSet<QString>&)>& edit);

    RafflePanel& panel_;
    QStringList seenTickets_;
    QList<DrawRound> seenRounds_;
    bool seen_ = false;
    bool mirroring_ = false;  // the view's selection is being set from the panel's

    RosterModel* model_;
    QLabel* counts_;
    QPushButton* generate_;
    QLineEdit* searchField_;
    QPushButton* selectAll_;
    QPushButton* delete_;
    QListView* list_;
};
