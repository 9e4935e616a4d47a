#pragma once

#include "raffle/RaffleRGB.h"

#include <QColor>
#include <QToolButton>

#include <optional>

// The colour of a raffle record as the widgets paint it, and back: sRGB
// components without alpha; none for a colour that does not convert.
QColor viewColor(const RaffleRGB& rgb);
std::optional<RaffleRGB> raffleRGB(const QColor& color);

// A swatch button that opens the colour dialog without alpha. A chosen
// colour that converts is reported; any other is ignored.
class ColorWell final : public QToolButton {
    Q_OBJECT
  public:
    explicit ColorWell(const QString& title, QWidget* parent = nullptr);

    void setColor(const RaffleRGB& color);
    RaffleRGB color() const { return color_; }
    // What the dialog's OK does: reports the colour when it converts.
    void choose(const QColor& color);

  signals:
    void picked(const RaffleRGB& color);

  private:
    void ask();

    QString title_;
    RaffleRGB color_;
};
