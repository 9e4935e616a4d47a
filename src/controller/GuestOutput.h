#pragma once

// The guest window as the controller drives it; the output subsystem
// implements it.
class GuestOutput {
  public:
    virtual ~GuestOutput() = default;
    // Shows or hides the black cover over the picture.
    virtual void setBlackedOut(bool black) = 0;
};
