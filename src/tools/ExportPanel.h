#pragma once

#include <QDialog>
#include <QString>

class Desk;
class QLabel;
struct Project;

// The backup and hand-over sheet: a full backup package, an execution
// package for whoever runs the show, or a blank template in the library.
// It keeps no state of its own; every button closes it.
class ExportPanel final : public QDialog {
    Q_OBJECT
  public:
    ExportPanel(Desk& desk, QWidget* parent);

    // "<clips> 个素材 · <cues> 个环节 · <tickets> 个号码" of the project.
    static QString summary(const Project& project);

  private:
    void exportPackage(bool execution);
    void makeTemplate();

    Desk& desk_;
    QLabel* summary_;
};
