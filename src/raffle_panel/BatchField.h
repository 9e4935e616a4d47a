#pragma once

#include <QWidget>

#include <optional>

class QLineEdit;
class QToolButton;

// A count of prize units: its title, a field and a stepper. The stepper stays
// within 1...50000; the field takes any typing, so the form that uses it
// checks the range. Text that is no integer has no value.
class BatchField final : public QWidget {
    Q_OBJECT
  public:
    static constexpr qint64 lowest = 1;
    static constexpr qint64 highest = 50000;

    explicit BatchField(const QString& title, QWidget* parent = nullptr);

    std::optional<qint64> value() const;
    void setValue(qint64 value);

  signals:
    void edited(std::optional<qint64> value);

  private:
    void step(qint64 by);

    QLineEdit* field_;
    QToolButton* down_;
    QToolButton* up_;
};
