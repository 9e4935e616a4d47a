/*
 * Puts the RandR interface onto a live X server, keeping nothing between calls but the connection
 * and the root window, so each read asks the server afresh.
 */
#pragma once

#include "platform/RandR.h"

struct xcb_connection_t;

// RandR's requests on one xcb connection to the X server, answered at once.
class XcbRandR final : public RandR {
  public:
    XcbRandR(xcb_connection_t* connection, quint32 root);

    std::vector<Monitor> monitors() override;
    std::optional<Output> output(quint32 id) override;
    std::optional<Resources> resources() override;
    std::optional<Crtc> crtc(quint32 id, quint32 configTimestamp) override;
    std::optional<QSize> screenSize() override;

    int setScreenSize(QSize pixels) override;
    int setCrtc(quint32 id, quint32 configTimestamp, QPoint at, quint32 mode, quint16 rotation,
                const std::vector<quint32>& outputs) override;
    int deleteMonitor(quint32 name) override;
    int setMonitor(const Monitor& monitor) override;

  private:
    // Borrowed, not closed here: it must stay open for as long as requests are made.
    xcb_connection_t* connection_;
    quint32 root_;
};
