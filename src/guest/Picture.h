#pragma once

#include "guest/PictureRule.h"

#include <QWidget>

#include <memory>

class Desk;
class PositionedImage;
class RaffleScreen;
class SlidePlayback;
class VideoSurface;

// What the guests see, decided in one place from the controller's published
// state: exactly one thing on black (see pictureContent). The same view runs
// in the guest window (`audience` true) and in the console's monitor, where
// web pages and slides are operable. It changes no show state.
//
// The controller announces every field it writes; the picture follows once per
// turn of the event loop, after the take has written all of them, so no
// half-written state is ever drawn. A change of content is painted at once.
// On the guest screen a confirmed web page whose mirror has no picture yet
// leaves the previous item standing over it until the first picture comes,
// so the guests never see black between the two.
class Picture final : public QWidget {
    Q_OBJECT
  public:
    Picture(Desk& desk, bool audience, QWidget* parent = nullptr);

    PictureContent content() const { return shown_.content; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // What decides which child stands in the picture; a new key makes a new child.
    struct Shown {
        PictureContent content = PictureContent::black;
        WebContent web = WebContent::black;
        const QObject* source = nullptr;  // the web page or slide playback shown
        QSizeF viewport{};                // the size web pages are laid out at
        bool operator==(const Shown&) const = default;
    };

    void scheduleRefresh();
    void refresh();
    // The mirror brought a picture: the item that stood over it goes.
    void mirrorArrived();
    void dropLeaving();

    Desk& desk_;
    bool audience_;
    bool scheduled_ = false;
    Shown shown_;
    QWidget* child_ = nullptr;
    PositionedImage* still_ = nullptr;  // child_ when a still is shown
    VideoSurface* video_ = nullptr;     // child_ when the video is shown
    RaffleScreen* raffle_ = nullptr;    // child_ when the raffle screen is shown
    std::shared_ptr<SlidePlayback> slides_;  // what child_ draws when slides are shown
    QWidget* leaving_ = nullptr;              // the previous item, over a mirror that waits for its picture
    std::shared_ptr<SlidePlayback> leavingSlides_;
};
