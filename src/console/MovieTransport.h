#pragma once

#include "library/Clip.h"

#include <QWidget>

#include <optional>

class Desk;
class Divider;
class TransportKey;

// The keys for the item on air: previous, play or pause, next, and for a
// running item restart and (for a video) stop. With nothing live the middle
// key starts `first`, the transport's standby clip.
class MovieTransport final : public QWidget {
    Q_OBJECT
  public:
    MovieTransport(Desk& desk, QWidget* parent);
    void refresh(const std::optional<Clip>& first);

  private:
    void playOrPause();

    Desk& desk_;
    std::optional<Clip> first_;
    TransportKey* previous_;
    TransportKey* play_;
    TransportKey* next_;
    Divider* divider_;
    TransportKey* restart_;
    TransportKey* stop_;
};
