/*
 * Pairs a symbol's icon with a fitted label and gives both one colour. set() keeps the last symbol
 * and colour so that it can tell what has to be redrawn.
 */
#include "kit/SymbolText.h"

#include "kit/SymbolIcon.h"

#include <QHBoxLayout>

SymbolText::SymbolText(Theme::TextStyle style, QFont::Weight weight, QWidget* parent)
    : QWidget(parent), icon_(new QLabel(this)), text_(new FittedLabel(this)) {
    const QFont font = Theme::font(style, weight);
    // pixelSize() is usable because Theme::font() sets the size in pixels; a caption of 10 gets a
    // symbol of 12.
    symbolSize_ = font.pixelSize() + 2;
    text_->setFont(font);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(icon_);
    row->addWidget(text_, 1);
}

void SymbolText::set(const QString& symbol, const QString& text, const QColor& color) {
    // Drawing the symbol and setting a style sheet are the costly steps, so they run only on a
    // change; the label itself skips an unchanged text.
    if (symbol != symbol_ || color != color_) {
        icon_->setPixmap(symbolPixmap(symbol, symbolSize_, color, devicePixelRatioF()));
        text_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(color)));
    }
    symbol_ = symbol;
    color_ = color;
    text_->setFullText(text);
}
