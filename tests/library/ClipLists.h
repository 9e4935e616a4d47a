#pragma once

#include "library/Clip.h"

#include <QList>
#include <QUrl>
#include <QUuid>

// The files and identities of clips, in their order, for comparisons.
inline QList<QUrl> urlsOf(const QList<Clip>& clips) {
    QList<QUrl> urls;
    for (const Clip& clip : clips) urls.append(clip.url);
    return urls;
}

inline QList<QUuid> idsOf(const QList<Clip>& clips) {
    QList<QUuid> ids;
    for (const Clip& clip : clips) ids.append(clip.id);
    return ids;
}
