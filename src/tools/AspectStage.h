#pragma once

#include <QWidget>

// A black backdrop holding one widget at a fixed width-to-height ratio,
// fitted whole and centred, never stretched.
class AspectStage final : public QWidget {
    Q_OBJECT
  public:
    AspectStage(QWidget* content, double aspect, QWidget* parent = nullptr);

    void setAspect(double aspect);
    double aspect() const { return aspect_; }
    QWidget* content() const { return content_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void place();

    QWidget* content_;
    double aspect_;
};
