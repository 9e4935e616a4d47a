#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// Two segments side by side for one yes-or-no choice; the segment of the
// current value is lit. A click on the other segment reports its value;
// the owner sets the value it then reads back from the show.
class SegmentedPicker final : public QWidget {
    Q_OBJECT
  public:
    // `yes` names the segment of true, `no` that of false, in that order from the left
    // when `yesFirst`; the segments take `objectName` followed by ".yes" or ".no".
    SegmentedPicker(const QString& objectName, const QString& yes, const QString& no, bool yesFirst, int width,
                    QWidget* parent = nullptr);

    void setValue(bool value);
    bool value() const { return value_; }

  signals:
    void chosen(bool value);

  private:
    QPushButton* yes_;
    QPushButton* no_;
    bool value_ = false;
};
