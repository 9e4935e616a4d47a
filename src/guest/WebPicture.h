#pragma once

#include "library/Placement.h"

#include <QWidget>

// The web picture's frame: its one content (a web surface or the mirror)
// placed like every guest picture, by the clip's layout, and clipped to the
// frame.
class WebPicture final : public QWidget {
    Q_OBJECT
  public:
    WebPicture(const Placement& placement, QWidget* parent);
    // The content goes in once its frame stands in the picture: a page put
    // on a surface outside any window was seen to stay white.
    void setContent(QWidget* content);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* content_ = nullptr;
    Placement placement_;
};
