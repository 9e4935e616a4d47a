#pragma once

#include <QWidget>

class Desk;
class QPushButton;
class SymbolText;

// The strip shown while a video's sound output is held, checked or given up.
class SoundStrip final : public QWidget {
    Q_OBJECT
  public:
    SoundStrip(Desk& desk, QWidget* parent);
    void refresh();

  private:
    Desk& desk_;
    SymbolText* text_;
    QPushButton* retry_;
    QPushButton* pictureOnly_;
};
