/*
 * Fills a menu with one checkable action per end mode and passes a newly checked one on to the
 * desk.
 */
#include "console/EndChoices.h"

#include "controller/Desk.h"

#include <QAction>
#include <QMenu>

void addEndChoices(QMenu& menu, Desk& desk, const QUuid& projectID, const Clip& clip) {
    for (EndMode mode : allEndModes) {
        QAction* choice = menu.addAction(title(mode));
        choice->setObjectName(QStringLiteral("end.") + rawValue(mode));
        choice->setCheckable(true);
        // Set before connecting, so building the menu stores nothing.
        choice->setChecked(clip.end == mode);
        // Switching a toggle off changes nothing: an end action is only replaced.
        QObject::connect(choice, &QAction::toggled, &menu, [&desk, mode, projectID, id = clip.id](bool on) {
            if (on) desk.setEndMode(mode, id, projectID);
        });
    }
}
