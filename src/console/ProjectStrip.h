#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <QWidget>

class Console;
class Desk;
class QHBoxLayout;
class QScrollArea;

// The row of project cards under the header: one click switches the project
// being edited, and "新建项目" asks for the name of a new one. The cards scroll
// sideways, by the wheel too, though no scroll bar is shown.
class ProjectStrip final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int height = 65;

    ProjectStrip(Console& console, QWidget* parent = nullptr);
    void refresh();

    // Shown with two projects or more in quick mode; in live mode projects are
    // switched from the header's project menu.
    static bool present(qsizetype projects, bool safeMode) { return projects >= 2 && !safeMode; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Console& console_;
    Desk& desk_;
    QScrollArea* scroll_;
    QHBoxLayout* cards_;
    QString shown_;  // what the cards were built from
};
