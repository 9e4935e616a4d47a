#pragma once

#include "kit/ChangeWatch.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class RafflePanel;

// The current award: a tier in the simple mode ("当前奖项"), a prize in the
// advanced mode ("当前奖品", with "选择奖品" for none). A choice is written
// through the panel's raffle binding, so it is dropped while a round rolls.
class AwardPicker final : public QWidget {
    Q_OBJECT
  public:
    AwardPicker(RafflePanel& panel, QWidget* parent = nullptr);
    // Re-reads the raffle; rebuilds the options only when they changed.
    void refresh();

  private:
    void pick(int at);

    // What the picker offers and shows.
    struct Options {
        bool advanced = false;
        QStringList titles;
        QList<std::optional<QUuid>> prizes;  // advanced mode: the prize of each option
        int current = -1;
        bool operator==(const Options&) const = default;
    };
    Options options() const;

    RafflePanel& panel_;
    QLabel* title_;
    QComboBox* box_;
    ChangeWatch<Options> shown_;
    Options options_;
};
