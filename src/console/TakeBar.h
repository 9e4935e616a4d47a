#pragma once

#include "library/Target.h"

#include <QWidget>

#include <optional>

class ActionLabel;
class Console;
class Desk;
class FittedLabel;
class QLabel;
class QProgressBar;
class QPushButton;
class SymbolText;
class Thumbnail;

// The standby bar: the item waiting to be cut (or, with none, a preview of
// the next one, or the click mode's reminder), its cut and cancel buttons,
// the take in preparation and the authorisation to take over another wedding.
class TakeBar final : public QWidget {
    Q_OBJECT
  public:
    TakeBar(Console& console, QWidget* parent);
    void refresh();

  private:
    void showPicture(const Clip& clip);
    void cut();

    Console& console_;
    Desk& desk_;
    std::optional<Target> shown_;  // what the bar drew last
    SymbolText* hint_;
    QLabel* picture_;
    Thumbnail* tile_ = nullptr;
    QWidget* texts_;
    QLabel* kind_;
    FittedLabel* title_;
    FittedLabel* note_;
    QPushButton* cancel_;
    ActionLabel* cut_;
    QProgressBar* busy_;
    QLabel* busyText_;
    QPushButton* authorize_;
};
