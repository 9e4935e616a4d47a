#pragma once

#include "console/ConsoleRules.h"

#include <QWidget>

class Console;
class Desk;
class LocalVideoMonitor;
class MonitorFrame;
class Picture;
class PositionedImage;
class QLabel;
class QPushButton;
class SymbolText;

// The console's picture of what the guests see, under a heading that names
// the mode, warns of a blackout, confirms a web page and enlarges the monitor.
// With the guest window open a live photo or video is drawn directly (the
// still, a copy of the playing video); everything else goes through the guest
// picture composition in its console form.
class GuestMonitor final : public QWidget {
    Q_OBJECT
  public:
    GuestMonitor(Console& console, QWidget* parent);
    void refresh();
    // Enlarged, the monitor has no upper height limit.
    void setLarge(bool large);

    MonitorMedia media() const { return media_; }

  private:
    void confirmGuestPage();
    void showMedia(MonitorMedia media);

    Console& console_;
    Desk& desk_;
    SymbolText* mode_;
    QPushButton* confirm_;
    QLabel* blackout_;
    QPushButton* enlarge_;
    QLabel* liveCaption_;
    MonitorFrame* frame_;
    QWidget* idle_;
    QLabel* idleText_;
    MonitorMedia media_ = MonitorMedia::nothing;
    QWidget* mediaView_ = nullptr;
    Picture* picture_ = nullptr;
    PositionedImage* still_ = nullptr;
    LocalVideoMonitor* video_ = nullptr;
};
