#pragma once

#include <QFrame>

class PhoneRemote;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The phone remote's panel under the header button, inside the console window: status, the
// pairing QR code, what to do next, the buttons that start, refresh and end a pairing, the web
// switch and, while idle, the relay address. It keeps no state but the field's draft; it stays open
// until its close symbol, "收起" or the header button.
class RemotePopover final : public QFrame {
    Q_OBJECT
  public:
    RemotePopover(PhoneRemote& remote, QWidget* parent);
    void refresh();
    // Its height for its fixed width, with every text wrapped whole.
    void fitHeight();

    static constexpr int panelWidth = 326;
    static constexpr int codeSide = 208;
    static constexpr int codePadding = 18;

  signals:
    void hideRequested();

  private:
    void relayEdited();

    PhoneRemote& remote_;
    QLabel* code_;
    QProgressBar* spinner_;
    QLabel* statusSymbol_;
    QLabel* status_;
    QLabel* instruction_;
    QLineEdit* relay_;
    QLabel* relayError_;
    QPushButton* start_;
    QPushButton* end_;
    QPushButton* hide_;
    QPushButton* refresh_;
    QCheckBox* web_;
    QLabel* caption_;
};
