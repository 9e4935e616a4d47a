#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

// Every regular file under `folder`, by its file name (case kept), in the
// order the walk meets them. Hidden entries and links are skipped, so a link
// loop cannot keep the walk going; folders a shelf takes as one item (a
// deck.key) are not entered. A folder that cannot be read gives nothing.
// Runs off the GUI thread: a lost share can take seconds to answer.
QHash<QString, QList<QUrl>> filesByName(const QString& folder);

// Where a panel that looks for `file` opens: the file's folder, or its
// nearest parent that still exists (a moved or unplugged folder). Empty for
// an address that is no local file.
QString nearestFolder(const QUrl& file);
