#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// The RandR 1.5 requests the display arrangement makes, in plain values, so
// that what it asks of the server can be checked against a scripted one.
// Every change returns 0, or the X error code or RandR status that refused it.
class RandR {
  public:
    struct Monitor {
        quint32 name = 0;  // the monitor's atom
        QString title;     // the atom's text
        bool primary = false;
        bool automatic = false;
        QRect rect;
        QSize millimetres;
        std::vector<quint32> outputs;
    };
    struct Output {
        quint32 crtc = 0;  // none when the output is off
        std::vector<quint32> possibleCrtcs;
        QString connector;
    };
    struct Crtc {
        QRect rect;
        quint32 mode = 0;
        quint16 rotation = 1;
        std::vector<quint32> outputs;
    };
    struct Resources {
        quint32 configTimestamp = 0;
        std::vector<quint32> crtcs;
    };

    virtual ~RandR() = default;

    virtual std::vector<Monitor> monitors() = 0;
    virtual std::optional<Output> output(quint32 id) = 0;
    virtual std::optional<Resources> resources() = 0;
    virtual std::optional<Crtc> crtc(quint32 id, quint32 configTimestamp) = 0;
    virtual std::optional<QSize> screenSize() = 0;

    virtual int setScreenSize(QSize pixels) = 0;
    // An empty `outputs` turns the CRTC off.
    virtual int setCrtc(quint32 id, quint32 configTimestamp, QPoint at, quint32 mode, quint16 rotation,
                        const std::vector<quint32>& outputs) = 0;
    virtual int deleteMonitor(quint32 name) = 0;
    virtual int setMonitor(const Monitor& monitor) = 0;
};
