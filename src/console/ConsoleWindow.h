#pragma once

#include <QMainWindow>

class Console;
class Desk;
class PhoneRemote;

// The application's one window, scene "desk". Its content is the console.
// Closing it ends the show and the program: a rolling draw is ended only
// when the operator says so, a package being written is finished first.
class ConsoleWindow final : public QMainWindow {
    Q_OBJECT
  public:
    // Without a phone remote the header has no remote button.
    explicit ConsoleWindow(Desk& desk, PhoneRemote* remote = nullptr, QWidget* parent = nullptr);

    Console& console() const { return *console_; }

    static constexpr int defaultWidth = 1160;
    static constexpr int defaultHeight = 790;
    static constexpr int minimumWidth_ = 940;
    static constexpr int minimumHeight_ = 655;

  signals:
    // The show has ended and the window closed: the program quits.
    void showEnded();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Whether the close may go on now; asks the operator when something stands in the way.
    bool mayClose();

    Desk& desk_;
    Console* console_;
    bool closeWhenWritten_ = false;  // the operator chose to close once the package is written
};
