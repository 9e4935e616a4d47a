#pragma once

#include <QWidget>

// Holds one widget at a fixed aspect ratio, fitted into the width it is
// given, never stretched, and at most `highest` points high.
class FittedCanvas final : public QWidget {
    Q_OBJECT
  public:
    FittedCanvas(QWidget* content, int highest, QWidget* parent = nullptr);

    void setAspect(double aspect);
    double aspect() const { return aspect_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void place();

    QWidget* content_;
    int highest_;
    double aspect_ = 16.0 / 9.0;
};
