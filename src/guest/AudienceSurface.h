#pragma once

#include <QWidget>

class AudienceFrame;
class Desk;

// The guest window's content: the guest picture under a black cover that the
// blackout switch shows and hides. The picture keeps running under the cover.
class AudienceSurface final : public QWidget {
    Q_OBJECT
  public:
    // Takes the blackout in force, so a new window opens covered when it is on.
    explicit AudienceSurface(Desk& desk, QWidget* parent = nullptr);

    void setBlackedOut(bool black);
    bool isBlackedOut() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    AudienceFrame* frame_;
    QWidget* cover_;
};
