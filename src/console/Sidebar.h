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
class WebAudience;
class WebSurface;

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
    void refreshPreview(bool previewing);

    static constexpr int maxPreviewHeight = 105;
    static constexpr int previewWidth = 146;  // the column's 174 points less the padding

    Console& console_;
    Desk& desk_;
    QPushButton* flow_;
    QLabel* flowCount_;
    QHash<Shelf, QPushButton*> rows_;
    QPushButton* raffle_;
    QLabel* previewCaption_;
    QWidget* preview_;
    WebAudience* previewMirror_;
    WebSurface* previewPage_;
    QLabel* home_;
    QToolButton* homeButton_;
    QMenu* homeMenu_;
};
