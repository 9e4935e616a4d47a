#pragma once

#include "library/Cue.h"

#include <QDialog>

class Desk;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sheet that edits one cue of the running order on a working copy:
// name, the host's cue words, its material, the album loop and the end
// action. Nothing changes until "保存" writes the whole order back.
class CueForm final : public QDialog {
    Q_OBJECT
  public:
    CueForm(Desk& desk, const Cue& cue, QWidget* parent);

    const Cue& cue() const { return cue_; }

  private:
    void pickClip(int index);
    void follow();
    void save();

    Desk& desk_;
    Cue cue_;
    QLineEdit* name_;
    QLineEdit* note_;
    QWidget* material_;
    QComboBox* clip_;
    QCheckBox* album_;
    QWidget* endRow_;
    QComboBox* end_;
    QPushButton* save_;
};
