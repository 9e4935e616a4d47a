#pragma once

#include <QWidget>

class ActionLabel;
class Console;
class Desk;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

// The strip over the grid: the shelf's title and count, the multi-selection
// commands and the undo of the last removal, the shelf's ways to add
// material, and on the wedding-photo shelf the album loop's controls.
class ShelfToolbar final : public QWidget {
    Q_OBJECT
  public:
    ShelfToolbar(Console& console, QWidget* parent = nullptr);
    void refresh();

  private:
    void appendSelection();
    void toggleManaging();
    void add();

    Console& console_;
    Desk& desk_;
    QLabel* title_;
    QLabel* count_;
    QPushButton* undo_;
    QPushButton* append_;
    QPushButton* manage_;
    QPushButton* selectAll_;
    QPushButton* remove_;
    QWidget* slideNote_;
    QPushButton* newCut_;
    QToolButton* localWeb_;
    ActionLabel* add_;
    QWidget* album_;
    QPushButton* loop_;
    QSpinBox* seconds_;
    QComboBox* framing_;
    QCheckBox* blur_;
};
