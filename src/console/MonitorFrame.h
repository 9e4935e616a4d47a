#pragma once

#include <QWidget>

// The monitor's box: the guest screen's aspect fitted (never cropped) into
// the space, on the panel colour, with rounded corners and a thin border. Its
// layers (media, idle note) fill the box shrunk by the safe-inset scale about
// its centre, on black.
class MonitorFrame final : public QWidget {
    Q_OBJECT
  public:
    explicit MonitorFrame(QWidget* parent);

    void setGeometryOf(double aspect, double scale);
    // Layers are stacked in the order added, the last on top.
    void addLayer(QWidget* layer);
    // The box within the frame, before the scale.
    QRect box() const;
    QRect scaledBox() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void place();

    QWidget* border_;
    double aspect_ = 16.0 / 9.0;
    double scale_ = 1;
};
