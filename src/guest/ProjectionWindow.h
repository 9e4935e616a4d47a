#pragma once

#include "controller/GuestOutput.h"

#include <QWidget>

class AudienceSurface;
class Desk;

// The guest window: frameless, black, above other windows, covering its whole
// screen; it never takes the keyboard, lets the mouse through and hides the
// cursor. Its content is the audience surface. Dropping it closes it.
class ProjectionWindow final : public QWidget, public GuestOutput {
    Q_OBJECT
  public:
    explicit ProjectionWindow(Desk& desk);
    ~ProjectionWindow() override;

    void setBlackedOut(bool black) override;
    void cover(QScreen* screen) override;

    AudienceSurface& surface() const { return *surface_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    AudienceSurface* surface_;
};
