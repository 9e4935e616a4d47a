/*
 * Hides the button's own menu indicator by style sheet and puts a chevron icon beside the text.
 */
#include "kit/MenuChevron.h"

#include "kit/SymbolIcon.h"

#include <QToolButton>

void showMenuChevron(QToolButton& button, const QColor& colour) {
    // Added to the sheet already set, so its rules stay; a sheet set later replaces both.
    button.setStyleSheet(button.styleSheet() + QStringLiteral("QToolButton::menu-indicator{image:none;width:0;}"));
    button.setIcon(symbolIcon(QStringLiteral("chevron.down"), colour, 10));
    button.setIconSize(QSize(10, 10));
    button.setProperty("symbol", QStringLiteral("chevron.down"));
    button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The icon follows the text.
    button.setLayoutDirection(Qt::RightToLeft);
}
