#pragma once

#include <QList>
#include <QUrl>

class QDropEvent;
class QMimeData;

// The file URLs a drop carries, in the order of its items; anything that is
// not a local file is left out.
QList<QUrl> droppedURLs(const QMimeData& data);

// Whether a drag carries at least one local file: only such a drag lights a
// drop target and drops (a web link dragged from a browser does not).
bool carriesFiles(const QMimeData& data);

// Takes a file drag or drop as a copy whatever the source proposes: the
// library keeps the files where they are, and a source that was told "moved"
// would delete them.
void acceptAsCopy(QDropEvent& event);
