#pragma once

#include <QWidget>

class ActionLabel;
class Console;
class Desk;
class QButtonGroup;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class SymbolText;

// The top bar: logo, the project menu, the click-mode picker, the phone
// remote, the pre-show check, the project management menu and the
// projection control. It keeps no show state.
class HeaderBar final : public QWidget {
    Q_OBJECT
  public:
    HeaderBar(Console& console, QWidget* parent);
    void refresh();

  private:
    void fillProjectMenu();
    void fillManagementMenu();
    void fillProjectionMenu();
    void refreshProjection();

    Console& console_;
    Desk& desk_;
    QToolButton* projectMenuButton_;
    QMenu* projectMenu_;
    QButtonGroup* mode_;
    QPushButton* safeSegment_;
    QPushButton* directSegment_;
    ActionLabel* checks_;
    ActionLabel* management_;
    QMenu* managementMenu_;
    SymbolText* preparing_;
    ActionLabel* projectOne_;
    ActionLabel* projectionMenuButton_;
    QMenu* projectionMenu_;
};
