#pragma once

#include "library/Cue.h"
#include "library/Project.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

// The running-order panel's edits: each returns the whole new list of cues,
// which the panel hands to the controller in one step.

// A raffle segment at the end.
QList<Cue> withRaffleCue(QList<Cue> cues);
// A copy of the cue with an id of its own right after it; unchanged when the cue is gone.
QList<Cue> withDuplicate(QList<Cue> cues, const QUuid& id);
// Every cue with that id left out.
QList<Cue> without(QList<Cue> cues, const QUuid& id);
// The moved cues, in their old relative order, in front of the cue that stood
// at row `destination` before the move (at the end past the last row).
QList<Cue> moved(const QList<Cue>& cues, const QSet<QUuid>& ids, qsizetype destination);
// Every cue with the edited one's id replaced by it, order kept.
QList<Cue> replaced(QList<Cue> cues, const Cue& edited);

// The word at a row's end: why or how the cue ends.
QString cueModeWord(const Project& project, const Cue& cue);
