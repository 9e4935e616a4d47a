#pragma once

#include "library/Clip.h"

#include <QWidget>

#include <optional>

class Desk;
class PhoneRemote;
struct Project;
class QMenu;
class QPushButton;
class QToolButton;
class QWebEngineView;
class SegmentedPicker;

// The web bar: drives the live web page from the console. Its media button,
// the choice of the page the console operates, closing the guest page,
// switching to another web clip, the phone's web switch, back, reload and
// the page zoom. It re-reads the live clip on every refresh.
class WebControls final : public QWidget {
    Q_OBJECT
  public:
    // `remote` may be absent (no phone remote): its switch is left out.
    WebControls(Desk& desk, PhoneRemote* remote, QWidget* parent);
    // Shows the bar for `clip`, the live web clip.
    void refresh(const Clip& clip);

  private:
    void fillSwitchMenu(const Project& project);
    // The page back and reload act on: the one the console operates.
    QWebEngineView* operatedPage();

    Desk& desk_;
    Clip clip_;
    QPushButton* media_;
    SegmentedPicker* picker_;
    QToolButton* closeGuest_;
    QToolButton* switchButton_;
    QMenu* switchMenu_;
    QToolButton* zoomButton_;
    QMenu* zoomMenu_;
};

// "缩放 " and the zoom in whole percent, truncated; 100 without a zoom.
QString zoomTitle(std::optional<double> zoom);
