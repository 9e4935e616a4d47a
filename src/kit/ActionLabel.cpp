/*
 * A push button whose look is built from theme colours instead of the platform style. The
 * constructor, a new symbol and a change of the enabled state go through restyle, which writes the
 * colours into both the icon and the style sheet; a new title changes only the text.
 */
#include "kit/ActionLabel.h"

#include "kit/LiteralTitle.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"

#include <QEvent>

ActionLabel::ActionLabel(const QString& title, const QString& icon, bool filled, QWidget* parent)
    : QPushButton(literalTitle(title), parent), icon_(icon), filled_(filled) {
    setFixedHeight(height);
    setFont(Theme::font(Theme::TextStyle::callout, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    restyle();
}

void ActionLabel::setTitle(const QString& title) {
    if (const QString shown = literalTitle(title); text() != shown) setText(shown);
}

void ActionLabel::setSymbol(const QString& icon) {
    if (icon_ == icon) return;
    icon_ = icon;
    restyle();
}

void ActionLabel::changeEvent(QEvent* event) {
    // The style sheet holds fixed colours, so the dimmed look has to be built anew when the state
    // changes.
    if (event->type() == QEvent::EnabledChange) restyle();
    QPushButton::changeEvent(event);
}

void ActionLabel::restyle() {
    QColor ink = filled_ ? QColor::fromRgbF(0, 0, 0, 0.85f) : QColor::fromRgbF(1, 1, 1, 0.92f);
    QColor surface = filled_ ? Theme::accent() : Theme::deskRaised();
    if (!isEnabled()) {
        // Multiplied, so each ink keeps its own strength: 0.85 becomes about 0.38 and 0.92 about
        // 0.41.
        ink.setAlphaF(ink.alphaF() * 0.45f);
        surface.setAlphaF(0.45f);
    }
    setIcon(symbolIcon(icon_, ink, 14));
    setIconSize(QSize(14, 14));
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:7px;"
                                 "padding:0 12px;}"
                                 "QPushButton:pressed{background:%3;}"
                                 "QPushButton::menu-indicator{image:none;width:0;}")
                      .arg(Theme::css(surface), Theme::css(ink), Theme::css(surface.darker(115))));
}
