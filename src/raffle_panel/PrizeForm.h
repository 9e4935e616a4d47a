#pragma once

#include "raffle/DrawPrize.h"

#include <QDialog>

#include <functional>
#include <optional>

class BatchField;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundSizePicker;

// The sheet that edits one prize of the advanced mode on a copy: "保存"
// hands the copy to `save` and closes, "取消" drops it. An invalid prize
// cannot be saved; a save refused with a DrawError keeps the sheet open with
// the edit and the reason.
class PrizeForm final : public QDialog {
    Q_OBJECT
  public:
    using Save = std::function<void(const DrawPrize&)>;
    PrizeForm(const DrawPrize& prize, Save save, QWidget* parent = nullptr);

    // A prize may be saved with a name that is not blank, 1 <= total <= 50000
    // (none: the total's text is no number) and 1 <= batch <= total.
    static bool savable(const QString& name, std::optional<qint64> total, qint64 batch);

    const DrawPrize& prize() const { return prize_; }

  private:
    void refresh();

    DrawPrize prize_;
    std::optional<qint64> total_;
    Save save_;
    QComboBox* tier_;
    QLineEdit* name_;
    BatchField* totalField_;
    RoundSizePicker* batch_;
    QPushButton* store_;
    QLabel* error_;
};
