#pragma once

#include "platform/Displays.h"

#include <memory>

struct xcb_connection_t;
class QSocketNotifier;

// The displays of the X server through RandR 1.5: each RandR monitor is one
// display (real outputs get one each; a test server splits one output into
// several). A display is mirrored when it shares a CRTC or its origin with
// another; the primary monitor leads its mirror set and is the main display.
// Without RandR the window system's screens are listed, none mirrored.
// Safe to call from any thread; the signal is always posted to the object's thread.
class X11Displays final : public Displays {
    Q_OBJECT
  public:
    explicit X11Displays(QObject* parent = nullptr);
    ~X11Displays() override;

    DisplayLayout read(const QHash<quint32, QString>& names) override;
    DetachResult detach(quint32 member) override;
    std::optional<quint32> displayID(const QScreen* screen) const override;

    // False when the server has no RandR 1.5 (or there is no X server).
    bool hasRandR() const { return randr_; }

  private:
    void drainEvents();
    DisplayLayout readScreens(const QHash<quint32, QString>& names) const;

    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    bool randr_ = false;
    quint8 firstEvent_ = 0;
    std::unique_ptr<QSocketNotifier> events_;
};
