#pragma once

#include <QString>

#include <functional>

// Results reach the slide cache whole or not at all: copied beside their
// place under a hidden name, then renamed in. A present target stays when it
// passes `usable` (the first writer wins); one that fails it (cut short by a
// crash or a full disk) is replaced. Errors are ShowErrors naming the file.
using UsableCheck = std::function<bool(const QString& path)>;

void storeFile(const QString& finished, const QString& target, const UsableCheck& usable);

// The same for a folder; true when ours went in, false when another's usable
// folder was already there and stays.
bool storeFolder(const QString& finished, const QString& target, const UsableCheck& usable);
