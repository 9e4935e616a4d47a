#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QSlider;

// One number edited with a label, a slider in whole steps from the range's
// lower end, a whole-number field and a unit. The caller owns the value.
class AdjustRow final : public QWidget {
    Q_OBJECT
  public:
    AdjustRow(const QString& label, std::function<double()> value, std::function<void(double)> setValue, double lower,
              double upper, const QString& unit, QWidget* parent = nullptr);

    // Shows the value as it stands now.
    void refresh();
    // A typed number: parsed in the user's locale and kept within the range,
    // not rounded; text that is no number changes nothing.
    void commitText(const QString& text);

  private:
    std::function<double()> value_;
    std::function<void(double)> setValue_;
    double lower_;
    double upper_;
    QSlider* slider_;
    QLineEdit* field_;
};
