#pragma once

#include <QWidget>

class QComboBox;

// Winners per round: 1 to Raffle::maxBatch, with the limit said beside it.
class RoundSizePicker final : public QWidget {
    Q_OBJECT
  public:
    explicit RoundSizePicker(QWidget* parent = nullptr);

    // A value outside 1...maxBatch shows no option.
    void setValue(qint64 value);
    qint64 value() const { return value_; }

  signals:
    void picked(qint64 value);

  private:
    QComboBox* box_;
    qint64 value_ = 1;
};
