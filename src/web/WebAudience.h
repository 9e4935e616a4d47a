#pragma once

#include <QImage>
#include <QWidget>

class WebFeed;

// The snapshot mirror: black, with the latest picture stretched over the
// whole area when there is one. On the guest screen a stopped mirror keeps
// its last picture: the next item replaces it, and a black frame in between
// would be a flash.
class WebAudience final : public QWidget {
    Q_OBJECT
  public:
    enum class Stopped { black, keepsLastPicture };

    explicit WebAudience(WebFeed& feed, Stopped stopped = Stopped::black, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void frameChanged();

    WebFeed& feed_;
    Stopped stopped_;
    QImage last_;  // the latest picture, shown after a stop when the mirror keeps it
};
