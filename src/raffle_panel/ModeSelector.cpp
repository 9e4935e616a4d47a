/*
 * Shows the raffle's mode as two clickable cards and writes the chosen one through the panel's
 * binding. The cards hold no mode themselves: a click sets the value, and refresh() reads it back
 * to decide which circle is filled. Building, clicking and outside refreshes thus share one path
 * to the display.
 */
#include "raffle_panel/ModeSelector.h"

#include "kit/SymbolIcon.h"
#include "kit/Theme.h"
#include "raffle_panel/RafflePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int markSize = 20;
}

ModeSelector::ModeSelector(RafflePanel& panel, QWidget* parent) : RaffleStepView(parent), panel_(panel) {
    setObjectName(QStringLiteral("modeStep"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* heading = new QLabel(QStringLiteral("选择本场抽奖方式"), this);
    heading->setFont(Theme::font(Theme::TextStyle::headline));
    column->addWidget(heading);
    simple_ = addCard(QStringLiteral("simpleModeCard"), QStringLiteral("简单版"),
                      QStringLiteral("按奖项开奖，为每个奖项设置每轮份数。"), false);
    advanced_ = addCard(QStringLiteral("advancedModeCard"), QStringLiteral("复杂版"),
                        QStringLiteral("同一奖项可设置多种奖品，分别管理总份数和每轮份数。"), true);
    // Both cards must exist by now, since refresh() draws into the marks of both.
    refresh();
}

// Builds one card and appends it to the step's layout, so the constructor has to install that
// layout first and the call order sets the order on screen. The returned pointers are borrowed:
// the widgets belong to their Qt parents.
ModeSelector::Card ModeSelector::addCard(const QString& name, const QString& title, const QString& description,
                                         bool advanced) {
    // A flat button whose label is the whole card: its parts let the clicks through.
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setFlat(true);
    button->setAccessibleName(title);
    button->setStyleSheet(QStringLiteral("QPushButton{background:%1;border-radius:8px;text-align:left;}")
                              .arg(Theme::css(Theme::deskPanel())));
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto* mark = new QLabel(button);
    mark->setObjectName(name + QStringLiteral("Mark"));
    mark->setFixedSize(markSize, markSize);
    row->addWidget(mark);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(5);
    auto* heading = new QLabel(title, button);
    heading->setFont(Theme::font(Theme::TextStyle::headline));
    auto* text = new QLabel(description, button);
    text->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    lines->addWidget(heading);
    lines->addWidget(text);
    row->addLayout(lines, 1);
    for (QWidget* part : {static_cast<QWidget*>(mark), static_cast<QWidget*>(heading), static_cast<QWidget*>(text)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    // QPushButton takes its size hint from its own text and icon, not from a layout placed inside
    // it. Without this minimum the card could shrink below its two lines of text.
    button->setMinimumHeight(row->sizeHint().height());
    layout()->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, advanced] {
        // The write may be dropped while a round rolls. Re-reading the stored value afterwards
        // keeps the circles true to the raffle and not to the click.
        panel_.binding(&Raffle::advanced).set(advanced);
        refresh();
    });
    return {button, mark};
}

void ModeSelector::refresh() {
    const bool advanced = panel_.binding(&Raffle::advanced).value();
    // If the stored value is true, the simple card compares false with true and gets the open
    // circle, and the advanced card gets the filled one.
    for (const auto& [card, mode] : {std::pair{simple_, false}, std::pair{advanced_, true}}) {
        const bool current = advanced == mode;
        const QString symbol = current ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle");
        // The symbol last drawn is kept as a property on the mark, so a refresh without a mode
        // change renders no pixmap. On the first run the property is unset and both marks are
        // drawn.
        if (card.mark->property("symbol").toString() == symbol) continue;
        card.mark->setProperty("symbol", symbol);
        card.mark->setPixmap(
            symbolPixmap(symbol, markSize, current ? Theme::accent() : Theme::secondaryText(), devicePixelRatioF()));
    }
}
