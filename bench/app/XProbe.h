#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstdint>

// The X server as the guests and the operator meet it, on a connection of its
// own (so a thread can poll while the program under test runs its event
// loop): reads a small area of the root window straight from the server
// (XShm when the server offers it) and clicks through XTest, as a mouse would.
class XProbe {
  public:
    struct Sample {
        std::int64_t ns = 0;  // when the read came back, on the monotonic clock
        QColor mean;
        bool black = false;  // every pixel's channels under 8
        bool white = false;  // every pixel's channels over 247
    };

    explicit XProbe(QRect area);
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    QRect area() const { return area_; }
    Sample sample();
    // Moves the pointer to `at`, presses and releases the left button; the
    // result is the moment the release went to the server (what a button acts on).
    std::int64_t click(QPoint at);

    static std::int64_t now();

  private:
    struct Shared;
    void* display_ = nullptr;
    QRect area_;
    Shared* shared_ = nullptr;  // the XShm image, none without the extension
};

// How far apart two colours are: the largest channel difference.
int colourDistance(QColor a, QColor b);
