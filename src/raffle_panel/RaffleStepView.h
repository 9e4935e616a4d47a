#pragma once

#include <QWidget>

// The content of one step of the raffle panel. The panel calls refresh()
// once per event-loop turn after the controller or the panel changed, and
// only while the step is the current one; a step re-reads what it shows and
// rebuilds only what changed since its last look.
class RaffleStepView : public QWidget {
  public:
    using QWidget::QWidget;
    virtual void refresh() {}
};

// The look designer's step: besides refreshing, it is told the height its
// crop map and preview get (designHeight() of the room the step has).
class DesignStepView : public RaffleStepView {
  public:
    using RaffleStepView::RaffleStepView;
    virtual void setDesignHeight(int height) { (void)height; }
};
