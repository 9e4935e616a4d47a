/*
 * Filters the drag and drop events of one card and turns a file drop into either a replacement for
 * the card's clip or an import. setClip decides whether the card takes drops at all; eventFilter
 * claims drags that carry files and, on the drop, copies project, URLs and clip into a queued call
 * that does the work later.
 */
#include "console/ReplaceDrop.h"

#include "controller/Desk.h"
#include "kit/DroppedUrls.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

// As a child of the card this object is destroyed with it, which also discards a drop still
// waiting in the queue.
ReplaceDrop::ReplaceDrop(Desk& desk, QWidget& card) : QObject(&card), desk_(desk), card_(card) {
    card.installEventFilter(this);
}

void ReplaceDrop::setClip(const Clip& clip) {
    clip_ = clip;
    card_.setAcceptDrops(clip.shelf() == Shelf::cut);
}

bool ReplaceDrop::eventFilter(QObject*, QEvent* event) {
    if (clip_.shelf() != Shelf::cut) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (!carriesFiles(*drag->mimeData())) return false;
            acceptAsCopy(*drag);
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!carriesFiles(*drop->mimeData())) return false;
            const QUuid project = desk_.library->selected;
            const QList<QUrl> urls = droppedURLs(*drop->mimeData());
            acceptAsCopy(*drop);
            // Read on the next turn, as the items of a drop arrive; by then the
            // operator may have chosen another project.
            QMetaObject::invokeMethod(
                this,
                [this, project, urls, clip = clip_] {
                    if (desk_.library->selected != project) return;
                    // Two files, a folder, or a URL without a local path fail this test and go to
                    // the import below.
                    if (urls.size() == 1 && QFileInfo(urls.front().toLocalFile()).isFile()) {
                        desk_.replacement(clip, urls.front());
                        return;
                    }
                    desk_.importAssets(urls, project, Shelf::cut);
                },
                Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
    }
}
