#pragma once

#include "raffle/RoundKind.h"

#include <QDialog>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class Dialogs;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class TicketRows;

// A sheet that ticks tickets from a list: the numbers designated in advance
// for the current award (preset), or the winners of a round to redraw or to
// supplement by an extra draw (adjust, asked once more before it starts).
// Its save may refuse with a DrawError: the sentence is shown in orange and
// the sheet stays open with its ticks; a save that returns closes the sheet.
class TicketSelection final : public QDialog {
    Q_OBJECT
  public:
    enum class Purpose { preset, adjust };
    // Throws DrawError to refuse.
    using Save = std::function<void(const QSet<QString>& chosen, RoundKind kind)>;

    TicketSelection(const QString& title, const QStringList& rows, const QSet<QString>& chosen, Purpose purpose,
                    Save save, Dialogs* dialogs, QWidget* parent = nullptr);

    const QSet<QString>& chosen() const;
    QString error() const { return error_; }
    // Saves the ticks as `kind`; closes the sheet, or keeps it with the refusal.
    void submit(RoundKind kind);
    // Asks before a redraw or an extra draw of the ticked winners starts.
    void ask(RoundKind kind);

    // The confirmation's question and text for `count` tickets of `kind`.
    static QString question(RoundKind kind, qsizetype count);
    static QString consequence(RoundKind kind, const QSet<QString>& chosen);

  private:
    void filter();
    void refresh();

    TicketRows* rows_ = nullptr;
    Purpose purpose_;
    Save save_;
    Dialogs* dialogs_;
    QString error_;

    QLineEdit* search_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* errorLine_ = nullptr;
    QPushButton* redraw_ = nullptr;
    QPushButton* extra_ = nullptr;
};
