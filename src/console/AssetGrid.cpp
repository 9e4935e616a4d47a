/*
 * Shows the clips of the current shelf as a scrolling grid of cards, or a hint when there are
 * none, and imports files dropped on it. refresh() copies the shelf's clips, updates the cards
 * already built, deletes those whose clips have gone and ends in placeCards(), which builds
 * missing cards near the visible part and positions every built one. Scrolling and a viewport
 * resize run placeCards() again over the same copy. Cards and their drop handlers are kept under
 * the clip's id in tiles_ and drops_, which have to change together.
 */
#include "console/AssetGrid.h"

#include "console/Console.h"
#include "console/ReplaceDrop.h"
#include "console/Tile.h"
#include "controller/Desk.h"
#include "kit/DroppedUrls.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

QString emptyHint(Shelf shelf) {
    switch (shelf) {
        case Shelf::cut:
            return QStringLiteral("可以先占位，成片交付后再原位替换。");
        case Shelf::album:
            return QStringLiteral("照片或整个文件夹都可以拖入，按顺序循环播放。");
        case Shelf::agency:
        case Shelf::couple:
            return QStringLiteral("支持多张，点选即可上屏。");
        case Shelf::slides:
            return QStringLiteral("互动 PPTX 可在预演中点选按钮。PPT、Keynote 和 PDF 可按页播放。");
        case Shelf::web:
            return QStringLiteral("点选进入网页，直接在控台点击、输入或滚动。");
        case Shelf::image:
        case Shelf::video:
            return QStringLiteral("点选素材即可上屏。");
    }
    return {};
}

namespace {

constexpr int cornerInset = 4;  // the replace button's distance from the card's corner

// The tile is the button's parent and the connection's context, so the captured tile is alive at
// each click. The clip is read at the click, which picks up whatever follow() set last.
QToolButton* replaceButton(Desk& desk, Tile& tile) {
    auto* button = new QToolButton(&tile);
    button->setObjectName(QStringLiteral("replaceButton"));
    button->setIcon(symbolIcon(QStringLiteral("arrow.triangle.2.circlepath"), Qt::white, 14));
    button->setToolTip(QStringLiteral("原位替换成片"));
    button->setAccessibleName(QStringLiteral("替换成片"));
    button->setFixedSize(24, 24);
    button->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:12px;padding:4px;}")
                              .arg(Theme::css(Theme::deskRaised())));
    QObject::connect(button, &QToolButton::clicked, &tile, [&desk, &tile] { desk.pickReplacement(tile.clip()); });
    return button;
}

}  // namespace

AssetGrid::AssetGrid(Console& console, QWidget* parent) : QWidget(parent), console_(console), desk_(console.desk()) {
    setObjectName(QStringLiteral("assets"));
    setAcceptDrops(true);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("assetScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    scroll_->viewport()->setAutoFillBackground(false);
    cards_ = new QWidget;
    cards_->setObjectName(QStringLiteral("assetCards"));
    scroll_->setWidget(cards_);
    cards_->setAutoFillBackground(false);  // the scroll area turned it on; the grid's surface shows through
    // The viewport also narrows or widens when the vertical bar comes or goes, with no resize of
    // the grid itself, so its own events are watched.
    scroll_->viewport()->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &AssetGrid::placeCards);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("emptyShelf"));
    auto* hint = new QVBoxLayout(empty_);
    hint->setSpacing(8);
    hint->addStretch(1);
    emptyIcon_ = new QLabel(empty_);
    emptyTitle_ = new QLabel(empty_);
    emptyTitle_->setObjectName(QStringLiteral("emptyTitle"));
    emptyTitle_->setFont(Theme::font(Theme::TextStyle::callout));
    emptyHint_ = new QLabel(empty_);
    emptyHint_->setObjectName(QStringLiteral("emptyHint"));
    emptyHint_->setFont(Theme::font(Theme::TextStyle::caption));
    emptyHint_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    for (QLabel* label : {emptyIcon_, emptyTitle_, emptyHint_}) {
        label->setAlignment(Qt::AlignCenter);
        hint->addWidget(label);
    }
    hint->addStretch(1);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(1, 1, 1, 1);
    stack->addWidget(scroll_);
    stack->addWidget(empty_);
    // Must stay last: it uses the scroll area, the card holder and the three labels made above.
    refresh();
}

// In shelf order, and only the cards built so far, so the list can be shorter than the shelf.
QList<Tile*> AssetGrid::tiles() const {
    QList<Tile*> shown;
    for (const Clip& clip : clips_)
        if (Tile* tile = tiles_.value(clip.id)) shown.append(tile);
    return shown;
}

void AssetGrid::refresh() {
    const ConsoleState& state = console_.state();
    clips_ = desk_.project().items(state.shelf);

    QSet<QUuid> onShelf;
    for (const Clip& clip : std::as_const(clips_)) {
        onShelf.insert(clip.id);
        if (Tile* tile = tiles_.value(clip.id)) follow(*tile, clip);
    }
    // A clip that left the shelf loses both entries. erase() already gives the next position, so
    // only the kept branch advances the iterator.
    for (auto at = tiles_.begin(); at != tiles_.end();) {
        if (onShelf.contains(at.key())) {
            ++at;
            continue;
        }
        drops_.remove(at.key());
        delete at.value();
        at = tiles_.erase(at);
    }

    const bool hasClips = !clips_.isEmpty();
    scroll_->setVisible(hasClips);
    empty_->setVisible(!hasClips);
    emptyIcon_->setPixmap(symbolPixmap(icon(state.shelf), 22, Theme::accent(), devicePixelRatioF()));
    emptyTitle_->setText(state.shelf == Shelf::web
                             ? QStringLiteral("添加网址或拖入本地 HTML")
                             : QStringLiteral("把") + title(state.shelf) + QStringLiteral("拖到这里"));
    emptyHint_->setText(emptyHint(state.shelf));
    placeCards();
    // The outline is dashed for an empty shelf, so a change in the clips needs a repaint.
    update();
}

// The callbacks keep only the clip's id and look the clip up when called, so they pass on its
// present values and do nothing once it has gone.
Tile* AssetGrid::build(const Clip& clip) {
    auto* tile = new Tile(desk_, lengths_, clip, cards_);
    tile->activate = [this, id = clip.id](Qt::KeyboardModifiers flags) {
        for (const Clip& now : desk_.project().items(console_.state().shelf))
            if (now.id == id) console_.selectCard(now, flags);
    };
    tile->edit = [this, id = clip.id] {
        for (const Clip& now : desk_.project().clips)
            if (now.id == id) console_.change([&](ConsoleState& s) { s.editing = now; });
    };
    // Registered before follow(), which uses the drops_ entry without testing it.
    drops_.insert(clip.id, new ReplaceDrop(desk_, *tile));
    tiles_.insert(clip.id, tile);
    follow(*tile, clip);
    tile->show();
    return tile;
}

void AssetGrid::follow(Tile& tile, const Clip& clip) {
    const ConsoleState& state = console_.state();
    tile.setClip(clip);
    drops_.value(clip.id)->setClip(clip);
    tile.setMarks(state.selection.ids.contains(clip.id), state.managing);
    tile.refresh();
    // The button's presence is the only record that the card has one, so repeated calls neither
    // add a second nor lose the first.
    QToolButton* replace = tile.findChild<QToolButton*>(QStringLiteral("replaceButton"));
    if (clip.shelf() == Shelf::cut && !replace) {
        replace = replaceButton(desk_, tile);
        // Qt does not show a child added to an already visible parent by itself.
        replace->show();
    }
    if (clip.shelf() != Shelf::cut && replace) {
        delete replace;
        replace = nullptr;
    }
    // The button sits cornerInset in from the corner: the length ends as far from it again.
    tile.setCornerRoom(replace ? replace->width() + cornerInset : 0);
}

void AssetGrid::placeCards() {
    // The code below measures the first clip's card, so it needs at least one clip.
    if (clips_.isEmpty()) return;
    const int room = scroll_->viewport()->width() - 2 * padding;
    // The last column has no gap after it, so one gap is added to the room. With a minimum of 200
    // and a gap of 10, a room of 620 gives 630 / 210 = 3 columns; without the addition it would
    // give 2.
    const int columns = std::max(1, (room + gap) / (cardMinimum + gap));
    const int width = std::clamp((room - (columns - 1) * gap) / columns, cardMinimum, cardMaximum);
    // Centres the row when the width was capped: a room of 300 with one card of at most 260 leaves
    // 40, so the row starts 20 past the padding. In a room narrower than one card the remainder is
    // negative, and the lead stays at the padding.
    const int lead = std::max(padding, padding + (room - (columns * width + (columns - 1) * gap)) / 2);
    // The cards of one shelf are all alike in height. Cards are built as
    // their row comes within a row of the visible part, and then kept.
    Tile* first = tiles_.value(clips_.front().id);
    // A card's layout may ask for less than its minimum, which its geometry keeps to.
    const Tile* model = first ? first : build(clips_.front());
    // The first clip's card is built even when scrolled out of sight, because every row's position
    // depends on this height.
    const int height = model->sizeHint().expandedTo(model->minimumSize()).height();
    const int top = scroll_->verticalScrollBar()->value() - height - gap;
    const int bottom = scroll_->verticalScrollBar()->value() + scroll_->viewport()->height() + height + gap;
    // Rounds up, so a part-filled row counts: 7 clips in 3 columns give 9 / 3 = 3 rows.
    const qsizetype rows = (clips_.size() + columns - 1) / columns;
    for (qsizetype at = 0; at < clips_.size(); ++at) {
        const QRect place(lead + int(at % columns) * (width + gap), padding + int(at / columns) * (height + gap), width,
                          height);
        Tile* tile = tiles_.value(clips_[at].id);
        if (!tile && place.bottom() >= top && place.top() <= bottom) tile = build(clips_[at]);
        // Cards already built are moved even when far from the visible part, since a new column
        // count changes their places too.
        if (!tile) continue;
        tile->setGeometry(place);
        if (auto* replace = tile->findChild<QToolButton*>(QStringLiteral("replaceButton")))
            replace->move(width - replace->width() - cornerInset, height - replace->height() - cornerInset);
    }
    // Done after the cards are placed, because a new size can bring or remove the scroll bar, or
    // shift its value, and so enter this method again. The last row has no gap below it, hence the
    // subtraction.
    cards_->setFixedSize(scroll_->viewport()->width(), 2 * padding + int(rows) * (height + gap) - gap);
}

void AssetGrid::setHovering(bool on) {
    // Tells the console of real changes only; a repeated enter or leave ends here.
    if (console_.state().hovering == on) return;
    console_.change([on](ConsoleState& state) { state.hovering = on; });
    update();
}

void AssetGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (!carriesFiles(*event->mimeData())) return;
    acceptAsCopy(*event);
    setHovering(true);
}

void AssetGrid::dragMoveEvent(QDragMoveEvent* event) {
    if (carriesFiles(*event->mimeData())) acceptAsCopy(*event);
}

void AssetGrid::dragLeaveEvent(QDragLeaveEvent*) {
    setHovering(false);
}

void AssetGrid::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the highlight is cleared here, whatever was
    // dropped.
    setHovering(false);
    if (!carriesFiles(*event->mimeData())) return;
    const QUuid project = desk_.library->selected;
    const Shelf shelf = console_.state().shelf;
    // The mime data belongs to the drag and may be gone by the next turn, so the URLs are taken
    // out now.
    const QList<QUrl> urls = droppedURLs(*event->mimeData());
    acceptAsCopy(*event);
    // Imported on the next turn, as the items of a drop arrive, into what was
    // current at the drop whatever the operator has chosen since.
    QMetaObject::invokeMethod(
        this, [this, urls, project, shelf] { desk_.importAssets(urls, project, shelf); }, Qt::QueuedConnection);
}

void AssetGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset centres the one-pixel outline on whole pixels; on the bare edge half of
    // it would be cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, Theme::deskPanel());
    QPen outline(console_.state().hovering ? Theme::accent() : Theme::hairline(), 1);
    if (clips_.isEmpty()) outline.setDashPattern({5, 5});
    painter.setPen(outline);
    painter.drawPath(shape);
}

bool AssetGrid::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: it still goes on to the viewport, which has its own work to do
    // on a resize.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) placeCards();
    return QWidget::eventFilter(watched, event);
}
