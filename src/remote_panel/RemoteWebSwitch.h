#pragma once

#include <QPushButton>

class PhoneRemote;

// The web controls' one-button toggle of web view-and-control, shown only while a phone is online.
class RemoteWebSwitch final : public QPushButton {
    Q_OBJECT
  public:
    RemoteWebSwitch(PhoneRemote& remote, QWidget* parent);

  private:
    void refresh();
    PhoneRemote& remote_;
};
