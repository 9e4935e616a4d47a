#pragma once

#include "slides/SlidePlayback.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

// The console's slide controls in one row: previous page, the page counter,
// next page, reset, the page's error, the clickable-region toggle and the
// note on unsupported effects. The page buttons count from the page asked
// for, so two quick clicks ask for two pages ahead while the counter shows the
// page on screen.
class SlideButtons final : public QWidget {
    Q_OBJECT
  public:
    explicit SlideButtons(SlidePlayback* playback, QWidget* parent = nullptr);

    // The deck these controls drive; none leaves them without a deck.
    void setPlayback(SlidePlayback* playback);
    SlidePlayback* playback() const { return playback_; }

  private:
    void refresh();

    QPointer<SlidePlayback> playback_;
    QPushButton* previous_;
    QLabel* counter_;
    QPushButton* next_;
    QPushButton* reset_;
    QLabel* pageError_;
    QPushButton* guides_;
    QLabel* limited_;
};
