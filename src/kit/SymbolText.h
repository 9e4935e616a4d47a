#pragma once

#include "kit/FittedLabel.h"
#include "kit/Theme.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

// A symbol followed by a text, both in one colour: one line, or as many as
// its line limit allows, cut with "…" (the whole text as tooltip) beyond.
class SymbolText final : public QWidget {
    Q_OBJECT
  public:
    SymbolText(Theme::TextStyle style, QFont::Weight weight, QWidget* parent = nullptr);

    void set(const QString& symbol, const QString& text, const QColor& color);
    QString text() const { return text_->fullText(); }
    QString symbol() const { return symbol_; }
    QColor color() const { return color_; }
    void setLineLimit(int lines) { text_->setLineLimit(lines); }

  private:
    QLabel* icon_;
    FittedLabel* text_;
    QString symbol_;
    QColor color_;
    int symbolSize_;
};
