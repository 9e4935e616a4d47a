#pragma once

#include "controller/MediaPlayer.h"
#include "library/Placement.h"

#include <QImage>
#include <QTransform>
#include <QWidget>

// The live video on the guest screen: the shared player's pictures, placed
// like every guest picture, under the take's poster until the first picture
// of the item it belongs to arrives, so a cut never shows an empty frame.
// The player's pictures come as the file stores them; each item's are turned
// upright by its movie's orientation (the poster already is).
//
// The last picture stays through switches, stops and the end of an item;
// empty pictures are ignored. Black is the state's business (the guest
// picture removes this view), never the surface's.
class VideoSurface final : public QWidget {
    Q_OBJECT
  public:
    explicit VideoSurface(MediaPlayer& player, QWidget* parent = nullptr);

    void setPlacement(const Placement& placement);
    // Hands over the poster, the item it covers and the transform that shows
    // that item's pictures upright. Only a new item counts: a new poster for
    // the same item is ignored.
    void transition(const QImage& poster, MediaPlayer::Item item, const QTransform& orientation);

    // Whether the poster is shown (for tests and measurements).
    bool isPosterShown() const { return posterShown_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void pictureArrived(const QImage& picture);

    MediaPlayer& player_;
    Placement placement_;
    QImage picture_;                     // the player's last picture
    MediaPlayer::Item pictureItem_ = 0;  // the item it belongs to
    QTransform pictureOrientation_;      // turns picture_ upright
    QImage poster_;
    bool posterShown_ = false;
    MediaPlayer::Item lastItem_ = 0;  // the item the poster belongs to
    QTransform itemOrientation_;      // turns lastItem_'s pictures upright
};
