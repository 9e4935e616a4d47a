#pragma once

#include <QListWidget>
#include <QSet>
#include <QUuid>

#include <functional>

// The running order's list: rows carry their cue's id, and a row dragged to a
// new place is reported as the ids moved and the row they land in front of.
class CueList final : public QListWidget {
    Q_OBJECT
  public:
    static constexpr const char* mimeType = "application/x-orvane-cues";

    explicit CueList(QWidget* parent = nullptr);

    std::function<void(const QSet<QUuid>&, qsizetype)> moved;

  protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
