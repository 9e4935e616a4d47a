#pragma once

#include "raffle/Raffle.h"

#include <QFrame>
#include <QUuid>

#include <optional>

class QVBoxLayout;
class RafflePanel;

// One round of the draw history: its number, award, kind or revocation, time
// of day, the round it refers to, a line per winner and the round's two
// buttons. It rebuilds its lines only when what they show changed.
class HistoryCard final : public QFrame {
    Q_OBJECT
  public:
    HistoryCard(RafflePanel& panel, int number, QWidget* parent = nullptr);

    // Shows the round numbered `number` as `raffle` holds it now.
    void setRound(const Raffle& raffle, bool anyRolling);

    // One winner line as shown.
    struct Line {
        QString ticket{};
        bool designated = false;
        QString original{};  // empty: none
        QString status{};
        bool pickupOpen = false;
        bool operator==(const Line&) const = default;
    };
    // Everything the card shows; the card is rebuilt when it changes.
    struct Facts {
        DrawRound round{};
        QString title{};
        QString state{};
        std::optional<int> source{};  // the number of the round referred to
        QList<Line> lines{};
        bool actions = false;  // the two buttons are enabled
        bool operator==(const Facts&) const = default;
    };
    static Facts facts(const Raffle& raffle, const DrawRound& round, int number, bool anyRolling);

  private:
    void build(const Facts& facts);

    RafflePanel& panel_;
    int number_;
    std::optional<Facts> shown_;
    QVBoxLayout* rows_;
};
