#pragma once

#include <QPushButton>

class PhoneRemote;
class RemotePopover;

// The header's phone-remote button: "手机已连" in green while the phone answers, else "手机遥控",
// in the accent colour while a pairing runs. A click opens or closes the popover under it.
class RemoteButton final : public QPushButton {
    Q_OBJECT
  public:
    RemoteButton(PhoneRemote& remote, QWidget* parent);
    bool shown() const;
    RemotePopover* popover() const { return popover_; }

  private:
    void refresh();
    void toggle();
    void place();
    bool eventFilter(QObject* watched, QEvent* event) override;

    PhoneRemote& remote_;
    RemotePopover* popover_ = nullptr;  // made on the first click, a child of the window
};
