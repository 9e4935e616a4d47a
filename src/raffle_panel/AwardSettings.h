#pragma once

#include "raffle/Raffle.h"
#include "raffle_panel/RaffleStepView.h"

#include <optional>

class AwardPicker;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RafflePanel;
class RoundSizePicker;

// The step "奖项设置": in the simple mode the current tier with its winners
// per round, in the advanced mode the prize list with a card per prize; then
// the numbers designated in advance for the current award. The prize form and
// the designation sheet are the panel's, opened through its state.
class AwardSettings final : public RaffleStepView {
    Q_OBJECT
  public:
    AwardSettings(RafflePanel& panel, QWidget* parent = nullptr);

    void refresh() override;
    // Stores the simple mode's winners per round for the current tier, held within 1...12.
    void setRoundSize(qint64 value);

  private:
    void showPrizes(const Raffle& raffle);

    RafflePanel& panel_;
    std::optional<Raffle> seen_;

    QWidget* tierPart_;
    AwardPicker* awardPicker_;
    RoundSizePicker* roundSize_;
    QWidget* prizePart_;
    QVBoxLayout* cards_;
    QPushButton* preset_;
    QLabel* summary_;
};
