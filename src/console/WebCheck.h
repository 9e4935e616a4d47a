#pragma once

#include "library/Target.h"
#include "platform/Clock.h"

#include <QDialog>
#include <QPointer>

class Desk;
class QLabel;
class QPushButton;
class SegmentedPicker;
class SymbolText;
class WebSurface;

// The web check: the operator works in the real page at the guest screen's
// viewport (logs in, clicks into the full-screen view, opens the window the
// guests should see), then confirms the page or its front pop-up, which makes
// the approved take. While it is open the checked clip may open pop-ups.
class WebCheck final : public QDialog {
    Q_OBJECT
  public:
    WebCheck(Desk& desk, Target target, QWidget* parent);
    ~WebCheck() override;

    // How often the confirm button looks at the page again.
    static constexpr double confirmSeconds = 0.35;

  private:
    // The view on the sheet: the clip's own page, unless a pop-up exists and
    // the operator has not chosen the own page.
    QObject* shownView();
    void refresh();
    void refreshConfirm();
    void scheduleConfirm();
    void setOriginal(bool original);
    void operateGuestPage(QObject* shown);
    void confirm();
    // Gives the pool's preview back, unless a newer sheet took it.
    void leave();

    Desk& desk_;
    const Target target_;
    QPointer<QObject> child_;
    bool original_ = false;
    bool left_ = false;
    // The live clip's pop-up that the guests saw itself until this sheet
    // took it to work on; the console works on the clip's page again after.
    QPointer<QObject> borrowedGuestPage_;
    SymbolText* title_;
    SegmentedPicker* picker_;
    QPushButton* closeChild_;
    WebSurface* surface_;
    QLabel* failure_;
    QPushButton* confirm_;
    ClockTask tick_;
};
