#pragma once

#include "raffle_panel/RaffleStepView.h"

class QLabel;
class QPushButton;
class RafflePanel;

// The step "抽奖模式": two cards, the simple mode (by award tier) and the
// advanced mode (by prize). A click stores the card's mode and nothing else,
// so switching keeps tiers, per-round values, prizes and designations.
class ModeSelector final : public RaffleStepView {
    Q_OBJECT
  public:
    explicit ModeSelector(RafflePanel& panel, QWidget* parent = nullptr);

    // Re-reads the raffle's mode into the cards' circles.
    void refresh() override;

  private:
    struct Card {
        QPushButton* button;
        QLabel* mark;
    };
    Card addCard(const QString& name, const QString& title, const QString& description, bool advanced);

    RafflePanel& panel_;
    Card simple_;
    Card advanced_;
};
