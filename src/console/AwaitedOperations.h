#pragma once

// Controller and guest-output operations the console calls that are being
// built in their own subsystems right now. Each is wired here under its own
// name and does nothing yet; the calls move to the real operation as it lands.

#include "library/Clip.h"
#include "library/Target.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>

class Desk;
class WebPages;
struct ProjectorDisplay;
enum class MonitorMedia;

namespace awaited {

void relink(Desk& desk, const Clip& clip);
// Guest screen.
void startProjection(Desk& desk, const ProjectorDisplay& display);
void closeOutput(Desk& desk);
double screenScale(const Desk& desk);
QRectF framed(QSizeF picture, QSizeF view, bool crops);
QWidget* monitorMedia(Desk& desk, MonitorMedia media);
// Web pages and the raffle screen.
bool ready(WebPages& pages, QObject* view);
QString raffleTitle(const Desk& desk);

}  // namespace awaited
