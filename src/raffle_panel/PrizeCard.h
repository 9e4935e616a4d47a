#pragma once

#include "raffle/DrawPrize.h"

#include <QFrame>

struct Raffle;

// One prize of the advanced mode in the prize settings: its label and counts,
// "选用" (or "已选用" for the current prize) and "编辑…".
class PrizeCard final : public QFrame {
    Q_OBJECT
  public:
    PrizeCard(const Raffle& raffle, const DrawPrize& prize, QWidget* parent = nullptr);

  signals:
    void chooseRequested(const QUuid& prize);
    // The prize to open in the form, its per-round value lowered to Raffle::maxBatch.
    void editRequested(const DrawPrize& prize);
};
