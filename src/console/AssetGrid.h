#pragma once

#include "library/Clip.h"
#include "library/Shelf.h"
#include "media/MovieLengths.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

class Console;
class Desk;
class QLabel;
class QScrollArea;
class ReplaceDrop;
class Tile;

// The cards of the current shelf in adaptive columns (142 to 225 points, 10
// apart), built as they scroll into view, or the empty shelf's hint; files and
// folders dropped on it are imported into the project and shelf that were
// current at the drop.
class AssetGrid final : public QWidget {
    Q_OBJECT
  public:
    static constexpr int cardMinimum = 142;
    static constexpr int cardMaximum = 225;
    static constexpr int gap = 10;
    static constexpr int padding = 5;

    AssetGrid(Console& console, QWidget* parent = nullptr);
    void refresh();

    // The cards built so far, in shelf order: those that have come within a
    // row of the visible part.
    QList<Tile*> tiles() const;

    // The shared length reader: each film's length is read once for the cards and the clip editor.
    MovieLengths& lengths() { return lengths_; }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void placeCards();
    Tile* build(const Clip& clip);
    void follow(Tile& tile, const Clip& clip);
    void setHovering(bool on);

    Console& console_;
    Desk& desk_;
    MovieLengths lengths_;
    QScrollArea* scroll_;
    QWidget* cards_;
    QWidget* empty_;
    QLabel* emptyIcon_;
    QLabel* emptyTitle_;
    QLabel* emptyHint_;
    QList<Clip> clips_;  // the shelf's, in order
    QHash<QUuid, Tile*> tiles_;
    QHash<QUuid, ReplaceDrop*> drops_;
};

// The hint line of an empty shelf.
QString emptyHint(Shelf shelf);
