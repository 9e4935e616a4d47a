#pragma once

#include "kit/Theme.h"

#include <QColor>
#include <QLabel>
#include <QWidget>

// A symbol followed by one line of text, both in one colour.
class SymbolText final : public QWidget {
    Q_OBJECT
  public:
    SymbolText(Theme::TextStyle style, QFont::Weight weight, QWidget* parent = nullptr);

    void set(const QString& symbol, const QString& text, const QColor& color);
    QString text() const { return text_->text(); }
    QString symbol() const { return symbol_; }
    QColor color() const { return color_; }
    void setWordWrap(bool wrap) { text_->setWordWrap(wrap); }

  private:
    QLabel* icon_;
    QLabel* text_;
    QString symbol_;
    QColor color_;
    int symbolSize_;
};
