#pragma once

// Controller operations the console calls that are being built in their own
// subsystems right now. Each is wired here under its own name and does nothing
// yet; the calls move to the real operation as it lands.

#include "library/Target.h"

#include <QObject>
#include <QString>

#include <optional>

class Desk;
class WebPages;

namespace awaited {

// Web pages.
bool ready(WebPages& pages, QObject* view);

}  // namespace awaited
