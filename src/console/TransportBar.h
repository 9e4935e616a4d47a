#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class ActionLabel;
class Console;
class Desk;
class FittedLabel;
class MovieTransport;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class Scrubber;
class SlideButtons;
class TransportKey;

// The console's footer: what the guest screen is doing and the controls for
// the item on air; while a video is live a second row with its progress and
// remaining time.
class TransportBar final : public QWidget {
    Q_OBJECT
  public:
    TransportBar(Console& console, QWidget* parent);
    void refresh();

  private:
    void refreshCaption();
    void refreshEndMenu();
    void refreshRemaining();

    Console& console_;
    Desk& desk_;
    FittedLabel* title_;
    QLabel* subtitle_;
    QWidget* albumKeys_;
    TransportKey* albumToggle_;
    SlideButtons* slideButtons_;
    QWidget* webControls_;
    MovieTransport* movie_;
    QPushButton* nextSegment_;
    QToolButton* endMenuButton_;
    QMenu* endMenu_;
    ActionLabel* home_;
    QCheckBox* blackout_;
    QWidget* progressRow_;
    QHBoxLayout* progressLayout_;
    QPointer<Scrubber> scrubber_;
    QLabel* remaining_;
    QTimer tick_;
};
