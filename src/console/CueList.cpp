/*
 * Carries rows between places as text, their ids joined by newlines under the list's own MIME
 * type, and reports a drop through the moved callback instead of reordering itself. Dragging packs
 * the ids in mimeData(), and dropEvent() unpacks them and works out the target row. Drops without
 * that type are ignored.
 */
#include "console/CueList.h"

#include <QDropEvent>
#include <QMimeData>

CueList::CueList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("cueList"));
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDropIndicatorShown(true);
}

QStringList CueList::mimeTypes() const {
    return {QString::fromLatin1(mimeType)};
}

QMimeData* CueList::mimeData(const QList<QListWidgetItem*>& items) const {
    QStringList ids;
    for (const QListWidgetItem* item : items) ids << item->data(Qt::UserRole).toString();
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(mimeType), ids.join(QLatin1Char('\n')).toUtf8());
    return data;
}

void CueList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(QString::fromLatin1(mimeType)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CueList::dragMoveEvent(QDragMoveEvent* event) {
    // The base handler keeps the drop indicator and scrolling going but judges the event for
    // itself, so the acceptance has to follow it.
    QListWidget::dragMoveEvent(event);
    if (event->mimeData()->hasFormat(QString::fromLatin1(mimeType))) event->acceptProposedAction();
}

void CueList::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(QString::fromLatin1(mimeType))) return event->ignore();
    QSet<QUuid> ids;
    for (const QByteArray& id : event->mimeData()->data(QString::fromLatin1(mimeType)).split('\n'))
        ids.insert(QUuid(QString::fromUtf8(id)));
    // The row in front of which the drop lands: below a row's middle counts as the next one.
    const QPoint at = event->position().toPoint();
    // With three rows, a drop on the upper half of row 1 gives 1, on its lower half 2, and in the
    // space below the rows 3.
    qsizetype destination = count();
    if (QListWidgetItem* under = itemAt(at)) {
        destination = row(under);
        if (at.y() > visualItemRect(under).center().y()) ++destination;
    }
    // The list is rebuilt from the saved order; the view moves nothing itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (moved) moved(ids, destination);
}
