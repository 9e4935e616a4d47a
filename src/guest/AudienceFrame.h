#pragma once

#include <QWidget>

class Desk;
class Picture;

// The root of the guest window's content: the guest picture shrunk about its
// centre by the venue's safe margin (Desk::screenScale), on black.
class AudienceFrame final : public QWidget {
    Q_OBJECT
  public:
    explicit AudienceFrame(Desk& desk, QWidget* parent = nullptr);

    Picture& picture() const { return *picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void place();

    Desk& desk_;
    Picture* picture_;
    double scale_ = 1;
};
