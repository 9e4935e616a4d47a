#include "tools/SheetTitle.h"

#include "kit/Theme.h"

#include <QLabel>

namespace {

// A second-level title: a step above the headline style.
constexpr int titleSize = 17;

}  // namespace

QLabel* sheetTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = Theme::font(Theme::TextStyle::headline, QFont::Bold);
    font.setPixelSize(titleSize);
    label->setFont(font);
    return label;
}
