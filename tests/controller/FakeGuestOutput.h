#pragma once

#include "controller/GuestOutput.h"

#include <QList>
#include <QScreen>

// A guest window that records what the controller asked of it; `opened`
// counts the windows made, `alive` the ones not closed yet.
struct GuestOutputLog {
    int opened = 0;
    int alive = 0;
    QList<bool> blackouts;
    QList<QString> covered;  // names of the screens covered
};

class FakeGuestOutput final : public GuestOutput {
  public:
    explicit FakeGuestOutput(GuestOutputLog& log) : log_(log) {
        ++log_.opened;
        ++log_.alive;
    }
    ~FakeGuestOutput() override { --log_.alive; }
    void setBlackedOut(bool black) override { log_.blackouts << black; }
    void cover(QScreen* screen) override { log_.covered << screen->name(); }

  private:
    GuestOutputLog& log_;
};
