/*
 * Picks the local files out of a drag's data and settles the action of the drop.
 */
#include "kit/DroppedUrls.h"

#include <QDropEvent>
#include <QMimeData>

#include <algorithm>

QList<QUrl> droppedURLs(const QMimeData& data) {
    QList<QUrl> files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile()) files.append(url);
    return files;
}

bool carriesFiles(const QMimeData& data) {
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void acceptAsCopy(QDropEvent& event) {
    if (event.possibleActions().testFlag(Qt::CopyAction)) {
        event.setDropAction(Qt::CopyAction);
        // acceptProposedAction would put the source's proposed action back in place of the copy
        // set above.
        event.accept();
    } else {
        event.acceptProposedAction();
    }
}
