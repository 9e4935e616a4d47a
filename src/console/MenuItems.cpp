#include "console/MenuItems.h"

#include "kit/LiteralTitle.h"

#include <QAction>
#include <QMenu>

QAction* menuItem(QMenu* menu, const QString& name, const QString& title, std::function<void()> action) {
    QAction* made = menu->addAction(literalTitle(title));
    made->setObjectName(name);
    QObject::connect(made, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    return made;
}

QAction* laterMenuItem(QMenu* menu, const QString& name, const QString& title) {
    QAction* made = menu->addAction(literalTitle(title));
    made->setObjectName(name);
    made->setEnabled(false);
    return made;
}
