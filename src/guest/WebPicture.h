#pragma once

#include "library/Placement.h"

#include <QWidget>

// The web picture's frame: its one content (a web surface or the mirror)
// placed like every guest picture, by the clip's layout, and clipped to the
// frame.
class WebPicture final : public QWidget {
    Q_OBJECT
  public:
    WebPicture(QWidget* content, const Placement& placement, QWidget* parent);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* content_;
    Placement placement_;
};
