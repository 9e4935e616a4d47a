#pragma once

#include <QMainWindow>

// The application's one window, scene "desk". Its content is the console.
class ConsoleWindow final : public QMainWindow {
    Q_OBJECT
  public:
    explicit ConsoleWindow(QWidget* parent = nullptr);

    static constexpr int defaultWidth = 1160;
    static constexpr int defaultHeight = 790;
    static constexpr int minimumWidth_ = 940;
    static constexpr int minimumHeight_ = 655;
};
