#pragma once

#include "library/Shelf.h"

#include <QHash>
#include <QWidget>

class Console;
class Desk;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

// The console's left column: the running order, the eight shelves with their
// counts, the raffle page, a preview of the guest's web page while one is
// live, and the project's home clip with the menu that sets it.
class Sidebar final : public QWidget {
    Q_OBJECT
  public:
    Sidebar(Console& console, QWidget* parent = nullptr);
    void refresh();

  private:
    void fillHomeMenu();

    Console& console_;
    Desk& desk_;
    QPushButton* flow_;
    QLabel* flowCount_;
    QHash<Shelf, QPushButton*> rows_;
    QPushButton* raffle_;
    QLabel* previewCaption_;
    QLabel* preview_;
    QLabel* home_;
    QToolButton* homeButton_;
    QMenu* homeMenu_;
};
