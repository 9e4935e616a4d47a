#pragma once

#include "platform/Displays.h"

#include <memory>

struct xcb_connection_t;
class QSocketNotifier;
class XcbRandR;

// The displays of the X server through RandR 1.5 (RandRLayout), told after
// every change. Without RandR the window system's screens are listed, none mirrored.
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
    bool hasRandR() const { return randr_ != nullptr; }

  private:
    void drainEvents();
    DisplayLayout readScreens(const QHash<quint32, QString>& names) const;

    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    std::unique_ptr<XcbRandR> randr_;
    quint8 firstEvent_ = 0;
    std::unique_ptr<QSocketNotifier> events_;
};
