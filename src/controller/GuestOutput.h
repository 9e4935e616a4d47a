#pragma once

class QScreen;

// The guest window as the controller drives it; the output subsystem
// implements it. Dropping it closes the window.
class GuestOutput {
  public:
    virtual ~GuestOutput() = default;
    // Shows or hides the black cover over the picture.
    virtual void setBlackedOut(bool black) = 0;
    // Covers the whole of `screen` and comes to the front without taking the keyboard.
    virtual void cover(QScreen* screen) = 0;
};
