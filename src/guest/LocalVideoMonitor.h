#pragma once

#include "controller/MediaPlayer.h"
#include "library/Placement.h"

#include <QImage>
#include <QTimer>
#include <QTransform>
#include <QWidget>

// The console's small live copy of the guest video. It uses no second player:
// it takes the pictures of the guest player's item, renders them on a worker
// at the size the monitor shows them (at most 1280 pixels wide, never wider
// than the picture) with the movie's transform, and places them like the
// guest screen does. One picture is in flight at a time; pictures that come
// meanwhile are dropped, except the newest, which the next tick renders.
class LocalVideoMonitor final : public QWidget {
    Q_OBJECT
  public:
    explicit LocalVideoMonitor(MediaPlayer& player, QWidget* parent = nullptr);
    ~LocalVideoMonitor() override;

    // Follows `item`; the same item again only takes the new transform and placement.
    void bind(MediaPlayer::Item item, const QTransform& transform, const Placement& placement);
    // Lets go of the item and clears the picture.
    void stop();

    const QImage& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void pictureArrived(const QImage& picture);
    void renderNext();

    MediaPlayer& player_;
    QTimer refresh_;
    MediaPlayer::Item item_ = 0;
    quint64 tap_ = 0;  // renewed whenever the item changes, so late renders are recognised
    bool rendering_ = false;
    QImage waiting_;
    QImage picture_;
    QTransform transform_;
    Placement placement_;
};
