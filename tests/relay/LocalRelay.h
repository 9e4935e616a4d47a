#pragma once

#include "relay/RelayClock.h"
#include "relay/RelayListener.h"

#include <QUrl>

// The relay's clock in a test: time moves only when the test says, and each move is one beat, on which
// the relay checks every deadline at once.
class ScriptedRelayClock final : public RelayClock {
  public:
    double now() const override { return now_; }
    void advance(double seconds) {
        now_ += seconds;
        emit beat();
    }

  private:
    double now_ = 1000;
};

// The relay service inside the test's process, on a free loopback port and the scripted clock.
// Everything here is asynchronous: a blocking wait would stop the relay too.
struct LocalRelay {
    explicit LocalRelay(RelaySettings chosen = {}) : settings(withFreePort(chosen)), listener(settings, clock) {
        QString error;
        listening = listener.listen(&error);
    }

    QString origin() const { return QStringLiteral("127.0.0.1:%1").arg(listener.port()); }
    QUrl socketUrl() const { return QUrl(QStringLiteral("ws://%1/pellora-remote/ws").arg(origin())); }

    ScriptedRelayClock clock;
    RelaySettings settings;
    RelayListener listener;
    bool listening = false;

  private:
    static RelaySettings withFreePort(RelaySettings chosen) {
        chosen.port = 0;
        return chosen;
    }
};
