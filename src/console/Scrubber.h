#pragma once

#include <QTimer>
#include <QWidget>

class Desk;
class QLabel;
class QSlider;

// The live video's progress: elapsed time, a slider and the total time. It
// follows the controller's position four times a second; a drag shows its
// own point and seeks exactly once, when the operator lets go. A click on the
// track is a drag to the clicked point.
class Scrubber final : public QWidget {
    Q_OBJECT
  public:
    // The slider counts hundredths of a second (it is integer only).
    static constexpr double stepsPerSecond = 100;

    Scrubber(Desk& desk, QWidget* parent);
    void refresh();

  private:
    void takeHold();
    void letGo();

    Desk& desk_;
    bool dragging_ = false;
    double target_ = 0;
    int shownSteps_ = 0;  // where the last refresh put the slider
    QLabel* elapsed_;
    QSlider* slider_;
    QLabel* total_;
    QTimer tick_;
};
