#pragma once

#include <QWidget>

class Desk;
class QPushButton;
class SymbolText;

// The controller's progress note, else its last message. The close mark
// clears only the message: a progress note stays until its work ends.
class MessageBanner final : public QWidget {
    Q_OBJECT
  public:
    MessageBanner(Desk& desk, QWidget* parent);
    void refresh();
    // Keeps the banner's room, at its two-line height, whether or not it shows, so that a message
    // coming or going moves none of the controls beside it.
    void keepRoom(bool on);

  private:
    Desk& desk_;
    SymbolText* text_;
    QPushButton* close_;
};
