#pragma once

#include "library/Clip.h"
#include "library/Project.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Rules of the library edits that need no whole controller.

// The first project or clip with the id, found by a linear search; null when none has it.
Project* findProject(QList<Project>& projects, const QUuid& id);
const Project* findProject(const QList<Project>& projects, const QUuid& id);
Clip* findClip(QList<Clip>& clips, const QUuid& id);

// Whether the clip's end mode means anything: not for slides and web pages,
// which end by the operator.
bool hasEndMode(const Clip& clip);

// Refuses a number that is not finite before it enters the library: one
// stored NaN would make every later save fail.
extern const QString notFiniteSentence;
bool hasFiniteNumbers(const Clip& clip);

// The album interval as stored: clamped to 1 ... 3600 seconds; none for a
// value that is not finite.
std::optional<double> albumInterval(double seconds);

// Exchanges the clip `id` with the clip `offset` places away among `shelf`
// (that shelf's clips in library order) inside `clips`; the clips between
// stay put. False, with nothing changed, past either end of the shelf.
bool exchangeOnShelf(QList<Clip>& clips, const QList<Clip>& shelf, const QUuid& id, int offset);

// A new wedding: the trimmed name, no clips, wrapping, nothing optional.
// None when the name is blank.
std::optional<Project> newProject(const QString& name);
