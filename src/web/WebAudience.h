#pragma once

#include <QWidget>

class WebFeed;

// The snapshot mirror on the guest screen: black, with the latest picture
// stretched over the whole area when there is one.
class WebAudience final : public QWidget {
    Q_OBJECT
  public:
    explicit WebAudience(WebFeed& feed, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    WebFeed& feed_;
};
