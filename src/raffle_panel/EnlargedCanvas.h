#pragma once

#include <QDialog>

class RafflePanel;
class RaffleStepView;

// The "放大编辑" sheet: a fixed 820 by 565 sheet with its heading, "完成"
// and the canvas body, which follows the panel's refreshes while open.
class EnlargedCanvas final : public QDialog {
    Q_OBJECT
  public:
    EnlargedCanvas(RafflePanel& panel, QWidget* parent);
    void refresh();

  private:
    RaffleStepView* body_;
};
