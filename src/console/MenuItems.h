#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

// A menu command found by its object name, as the tests and the operator's
// muscle memory find it. The title shows as given, "&" included.
QAction* menuItem(QMenu* menu, const QString& name, const QString& title, std::function<void()> action);
// A heading over the entries that follow, drawn whatever the style (Fusion
// draws a menu section as a bare separator). It cannot be chosen.
QAction* menuHeading(QMenu* menu, const QString& title);
// A command of a tool that is built later: listed, never chosen.
QAction* laterMenuItem(QMenu* menu, const QString& name, const QString& title);
