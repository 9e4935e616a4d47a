#pragma once

#include "raffle/RaffleTextStyle.h"

#include <QWidget>

#include <vector>

class ColorWell;
class RafflePanel;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class SymbolText;

// The box that edits one text layer's style: the layer picker, its colour
// with the way back to the default, a reset, the readability warning and
// four sliders. A slider drag is a draft that every canvas follows and is
// stored once, at its end; a keyboard step is stored at once.
class TextLayerControls final : public QWidget {
    Q_OBJECT
  public:
    TextLayerControls(RafflePanel& panel, QWidget* parent = nullptr);

    // Re-reads the layer's style; the panel's step or sheet calls it.
    void refresh();

    // The warning applies: the layer is faint or too close to the background's brightness.
    bool warns() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Row {
        double RaffleTextStyle::*field;
        QSlider* slider;
        QLabel* value;
    };
    // One labelled slider row over `lower`...`upper` in steps of 0.01.
    void styleSlider(const QString& name, const QString& label, double RaffleTextStyle::*field, double lower,
                     double upper, int row, int column);
    void slide(const Row& row, int step);

    RafflePanel& panel_;
    QComboBox* picker_;
    ColorWell* color_;
    QPushButton* followDefault_;
    SymbolText* warning_;
    QGridLayout* grid_;
    std::vector<Row> rows_;
};
