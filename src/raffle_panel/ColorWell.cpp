/*
 * Converts colours between a raffle record and Qt, and lets the user pick one through a swatch
 * button. A click runs ask(), whose dialog result goes through choose() and leaves as the picked
 * signal. The button does not adopt that colour itself: the swatch changes when the owner calls
 * setColor().
 */
#include "raffle_panel/ColorWell.h"

#include "kit/Theme.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

QColor viewColor(const RaffleRGB& rgb) {
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue));
}

std::optional<RaffleRGB> raffleRGB(const QColor& color) {
    if (!color.isValid()) return std::nullopt;
    const QColor rgb = color.toRgb();
    if (!rgb.isValid()) return std::nullopt;
    return RaffleRGB{rgb.redF(), rgb.greenF(), rgb.blueF()};
}

ColorWell::ColorWell(const QString& title, QWidget* parent) : QToolButton(parent), title_(title) {
    setToolTip(title);
    setAccessibleName(title);
    setIconSize(QSize(28, 16));
    connect(this, &QToolButton::clicked, this, &ColorWell::ask);
    setColor(color_);
}

void ColorWell::setColor(const RaffleRGB& color) {
    // A button without an icon is painted even when the colour is equal, which the constructor
    // relies on for its first swatch.
    if (color == color_ && !icon().isNull()) return;
    color_ = color;
    // The pixmap is sized in device pixels but drawn in logical ones: 28 by 16 at ratio 2 is 56 by
    // 32.
    QPixmap swatch(iconSize() * devicePixelRatioF());
    swatch.setDevicePixelRatio(devicePixelRatioF());
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::hairline(), 1));
    painter.setBrush(viewColor(color));
    painter.drawRoundedRect(QRectF(0.5, 0.5, iconSize().width() - 1, iconSize().height() - 1), 3, 3);
    painter.end();
    setIcon(QIcon(swatch));
}

void ColorWell::choose(const QColor& color) {
    const std::optional<RaffleRGB> rgb = raffleRGB(color);
    if (rgb) emit picked(*rgb);
}

void ColorWell::ask() {
    const QColor chosen = QColorDialog::getColor(viewColor(color_), window(), title_);
    // A cancelled dialog answers an invalid colour, which choose() ignores.
    choose(chosen);
}
