#pragma once

#include <QWidget>

class Desk;
class QLabel;
class SymbolText;

// One line of small text under the header bar: what the guests see, which
// wedding is live, the venue, a blackout, the live sound and the output device.
class StatusRow final : public QWidget {
    Q_OBJECT
  public:
    StatusRow(Desk& desk, QWidget* parent);
    void refresh();

  private:
    Desk& desk_;
    SymbolText* guestOutput_;
    QLabel* liveWedding_;
    QLabel* venue_;
    QLabel* blackout_;
    QLabel* videoSound_;
    QLabel* webMedia_;
    SymbolText* soundOutput_;
};
