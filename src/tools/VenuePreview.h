#pragma once

#include <QRectF>
#include <QWidget>

// The usable picture area of the venue sheet: a black screen of the edited
// shape with the dashed accent outline of what the safe inset leaves.
class VenuePreview final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int maxHeight = 160;

    explicit VenuePreview(int width, QWidget* parent = nullptr);

    // `ratio` is already held within the range the screen takes.
    void show(double ratio, double inset);
    // The black screen and the outline's path within it, in the widget's coordinates.
    QRectF screen() const;
    QRectF outline() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int width_;
    double ratio_ = 16.0 / 9.0;
    double inset_ = 0;
};
