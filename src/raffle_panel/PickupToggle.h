#pragma once

#include "raffle/DrawRound.h"

#include <QWidget>

class Desk;
class QCheckBox;
class QLabel;

// One winner's prize pickup as a check box: ticked when the round records it
// as collected; a click records the new state through Desk::markPickup. With
// the ticket shown it reads as the ticket over its pickup label.
class PickupToggle final : public QWidget {
    Q_OBJECT
  public:
    PickupToggle(Desk& desk, bool showTicket, QWidget* parent = nullptr);
    // Shows `ticket` of `round` as the round stores it now.
    void set(const DrawRound& round, const QString& ticket);
    QCheckBox* box() const { return box_; }

  private:
    Desk& desk_;
    bool showTicket_;
    QUuid roundID_;
    QString ticket_;
    QCheckBox* box_;
    QLabel* ticketLine_ = nullptr;
    QLabel* stateLine_ = nullptr;
};
