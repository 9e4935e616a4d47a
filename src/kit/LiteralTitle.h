#pragma once

#include <QString>

// `text` as the title of a button, menu entry or tab, where a single "&"
// would mark a keyboard shortcut and vanish: the title then shows the text
// exactly as typed. Every title made of a name, a file name or a device's
// name goes through it.
QString literalTitle(const QString& text);
