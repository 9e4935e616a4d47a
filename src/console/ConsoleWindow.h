#pragma once

#include <QMainWindow>

class Console;
class Desk;
class PhoneRemote;

// The application's one window, scene "desk". Its content is the console.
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

  private:
    Console* console_;
};
