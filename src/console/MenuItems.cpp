/*
 * Makes the entries of the console's menus, each owned by its menu, so clearing or deleting the
 * menu removes them.
 */
#include "console/MenuItems.h"

#include "kit/LiteralTitle.h"

#include "kit/Theme.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

QAction* menuItem(QMenu* menu, const QString& name, const QString& title, std::function<void()> action) {
    QAction* made = menu->addAction(literalTitle(title));
    made->setObjectName(name);
    // The menu is the context object, so the connection ends with it; the lambda drops triggered's
    // checked flag.
    QObject::connect(made, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    return made;
}

QAction* laterMenuItem(QMenu* menu, const QString& name, const QString& title) {
    QAction* made = menu->addAction(literalTitle(title));
    made->setObjectName(name);
    made->setEnabled(false);
    return made;
}

QAction* menuHeading(QMenu* menu, const QString& title) {
    auto* label = new QLabel(title);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(Theme::TextStyle::caption, QFont::DemiBold));
    label->setStyleSheet(QStringLiteral("color:%1;padding:4px 10px 2px 10px;").arg(Theme::css(Theme::secondaryText())));
    auto* heading = new QWidgetAction(menu);
    // The action takes ownership of the label, which is why it was made without a parent.
    heading->setDefaultWidget(label);
    heading->setEnabled(false);
    menu->addAction(heading);
    return heading;
}
