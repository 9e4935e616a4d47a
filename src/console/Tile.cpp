/*
 * Draws one clip as a card and turns clicks and menu choices into callbacks or desk calls.
 * refresh() reads the live and staged state from the desk, setClip() swaps the clip, and load()
 * fetches the cover and the film length in the background. showPicture() and showTexts() redraw
 * from the members alone, so they run again whenever the data or the width changes. A counter ties
 * a background answer to the load that asked for it, so a late answer for an earlier clip is
 * dropped.
 */
#include "console/Tile.h"

#include "console/EndChoices.h"
#include "console/MenuItems.h"
#include "controller/Desk.h"
#include "controller/EditRules.h"
#include "kit/Restyle.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"
#include "library/ClockText.h"
#include "library/Kind.h"
#include "media/CoverImage.h"
#include "media/MovieLengths.h"
#include "media/SmoothScale.h"
#include "slides/Slides.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int infoPadding = 9;
constexpr int kindMarkSize = 12;
constexpr int kindGap = 4;
const QColor pictureBackground(23, 23, 23);

// The symbol of what the clip is, as the shelves show it, so that two cards of one title
// but of different kinds (a photo and a film of one name) read apart.
QString kindSymbol(const Clip& clip) {
    // Web pages and slides are known by their shelf. On the other shelves the file decides, so a
    // photo on the cut shelf gets the image symbol; a file that isn't a video is shown as an image
    // too.
    switch (clip.shelf()) {
        case Shelf::web:
        case Shelf::slides:
            return icon(clip.shelf());
        default:
            return icon(kind(clip.url) == Kind::video ? Shelf::video : Shelf::image);
    }
}

// Titles come from the material, so the label takes them as plain text and never as markup.
QLabel* line(QWidget* parent, const QString& name, Theme::TextStyle style, QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(style, weight));
    return label;
}

}  // namespace

// The desk and the length store are held by reference and must outlive the card. The callbacks are
// not set yet at this point, which is why they are tested at each use.
Tile::Tile(Desk& desk, MovieLengths& lengths, const Clip& clip, QWidget* parent)
    : QWidget(parent), desk_(desk), lengths_(lengths), clip_(clip) {
    setObjectName(QStringLiteral("tile"));
    setProperty("clipId", clip.id.toString(QUuid::WithoutBraces));

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 8);
    rows->setSpacing(7);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("tilePicture"));
    picture_->setFixedHeight(pictureHeight);
    picture_->setAlignment(Qt::AlignCenter);
    // A label's minimum width otherwise follows its pixmap, and the card could not become narrower
    // than the last picture drawn. The title gets the same treatment for its text.
    picture_->setMinimumWidth(1);
    rows->addWidget(picture_);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(9, 0, 9, 0);
    titleRow->setSpacing(kindGap);
    kindMark_ = new QLabel(this);
    kindMark_->setObjectName(QStringLiteral("tileKind"));
    kindMark_->setFixedWidth(kindMarkSize);
    title_ = line(this, QStringLiteral("tileTitle"), Theme::TextStyle::body);
    title_->setMinimumWidth(1);
    tag_ = line(this, QStringLiteral("tileTag"), Theme::TextStyle::caption, QFont::Bold);
    titleRow->addWidget(kindMark_);
    titleRow->addWidget(title_, 1);
    titleRow->addWidget(tag_);
    rows->addLayout(titleRow);

    info_ = new QWidget(this);
    info_->setObjectName(QStringLiteral("tileInfo"));
    auto* infoRow = new QHBoxLayout(info_);
    infoRow->setContentsMargins(infoPadding, 0, infoPadding, 0);
    infoRow->setSpacing(3);
    end_ = line(info_, QStringLiteral("tileEnd"), Theme::TextStyle::caption);
    sound_ = line(info_, QStringLiteral("tileSound"), Theme::TextStyle::caption);
    lengthText_ = new QLabel(info_);
    lengthText_->setObjectName(QStringLiteral("tileLength"));
    lengthText_->setFont(Theme::digits(Theme::TextStyle::caption));
    for (QLabel* label : {end_, lengthText_})
        label->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    infoRow->addWidget(end_);
    infoRow->addStretch(1);
    infoRow->addWidget(sound_);
    infoRow->addWidget(lengthText_);
    rows->addWidget(info_);

    // Kept out of the layout, like the settings button, to float over the picture. Both are
    // created after picture_, which puts them above it.
    mark_ = new QLabel(this);
    mark_->setObjectName(QStringLiteral("tileMark"));
    mark_->setFixedSize(22, 22);
    mark_->setAlignment(Qt::AlignCenter);
    mark_->setStyleSheet(QStringLiteral("background:rgba(0,0,0,0.7);border-radius:11px;"));
    mark_->move(6, 6);

    settings_ = new QToolButton(this);
    settings_->setObjectName(QStringLiteral("tileSettings"));
    settings_->setIcon(symbolIcon(QStringLiteral("slider.horizontal.3"), Qt::white, 14));
    settings_->setToolTip(QStringLiteral("素材设置"));
    settings_->setAccessibleName(QStringLiteral("素材设置：") + clip.url.fileName());
    settings_->setStyleSheet(
        QStringLiteral("QToolButton{background:rgba(0,0,0,0.8);border:none;border-radius:5px;padding:6px;}"));
    settings_->setFixedSize(26, 26);
    // A click on the button never falls through to the card.
    settings_->setAttribute(Qt::WA_NoMousePropagation);
    connect(settings_, &QToolButton::clicked, this, [this] {
        if (edit) edit();
    });

    setMinimumHeight(pictureHeight + 70);
    showMark();
    refresh();
    showPicture();
    load();
}

void Tile::setClip(const Clip& clip) {
    // Compares the whole clip, not just its id: a changed setting on the same clip also redraws
    // and reloads, while an identical one costs nothing.
    if (clip == clip_) return;
    clip_ = clip;
    setProperty("clipId", clip.id.toString(QUuid::WithoutBraces));
    settings_->setAccessibleName(QStringLiteral("素材设置：") + clip.url.fileName());
    refresh();
    showPicture();
    load();
}

// Widens only the right margin of the info row: a width of 20 gives 9 + 20 = 29, which keeps the
// length text clear of that corner.
void Tile::setCornerRoom(int width) {
    info_->layout()->setContentsMargins(infoPadding, 0, infoPadding + width, 0);
}

void Tile::setMarks(bool selected, bool managing) {
    if (selected_ == selected && managing_ == managing) return;
    selected_ = selected;
    managing_ = managing;
    showMark();
}

void Tile::refresh() {
    live_ = desk_.liveID.get() == clip_.id;
    const std::optional<Target>& staged = desk_.staged;
    // Live wins over staged: a clip that is both is tagged as live.
    if (live_) {
        tag_->setText(QStringLiteral("在播"));
        restyle(*tag_, QStringLiteral("color:%1;").arg(Theme::css(Theme::accent())));
    } else if (staged && staged->clip.id == clip_.id) {
        tag_->setText(QStringLiteral("待播"));
        restyle(*tag_, QStringLiteral("color:%1;").arg(Theme::css(QColor(255, 149, 0))));
    } else {
        tag_->clear();
    }
    tag_->setVisible(!tag_->text().isEmpty());
    // Must follow the tag's update, because the room left for the title depends on the tag.
    showTexts();
    // The frame's colour and width depend on live_, and they are drawn in paintEvent().
    update();
}

void Tile::showMark() {
    // While managing, unselected cards show an empty circle; otherwise the mark appears on
    // selected cards only.
    mark_->setVisible(managing_ || selected_);
    mark_->setProperty("symbol", selected_ ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    mark_->setPixmap(symbolPixmap(mark_->property("symbol").toString(), 18,
                                  selected_ ? Theme::accent() : QColor(Qt::white), devicePixelRatioF()));
}

// Built anew at each call, so the entries match the clip and the desk at that moment. The card
// owns the menu until the caller arranges for it to be deleted.
QMenu* Tile::menu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("tileMenu"));
    const Shelf shelf = clip_.shelf();
    const QUuid projectID = desk_.project().id;
    if (hasEndMode(clip_)) {
        menuHeading(menu, QStringLiteral("播放结束后"));
        addEndChoices(*menu, desk_, projectID, clip_);
        menu->addSeparator();
    }
    // The actions run later, when setClip() may have changed clip_; the copy keeps them on the
    // clip the menu was opened for.
    const Clip clip = clip_;
    Desk& desk = desk_;
    menuItem(menu, QStringLiteral("appendCue"), QStringLiteral("加入本场流程"),
             [&desk, clip] { desk.appendCue(clip); });
    menuItem(menu, QStringLiteral("clipSettings"), QStringLiteral("素材设置"), [this] {
        if (edit) edit();
    });
    if (shelf == Shelf::slides)
        menuItem(menu, QStringLiteral("rehearseSlides"), QStringLiteral("本机试点与复位"),
                 [&desk, clip] { desk.drillClip = clip; });
    if (shelf == Shelf::web)
        menuItem(menu, QStringLiteral("pickCover"), QStringLiteral("设置网页封面…"),
                 [&desk, clip] { desk.pickCover(clip); });
    // Offered only if the desk holds an earlier cut for this clip; that cut is copied now, not
    // looked up when the entry is chosen.
    if (shelf == Shelf::cut && desk_.lastCut->contains(clip_.id))
        menuItem(menu, QStringLiteral("rollbackCut"), QStringLiteral("恢复上版快剪"),
                 [&desk, previous = desk_.lastCut->value(clip_.id)] { desk.rollback(previous); });
    if (shelf == Shelf::cut)
        menuItem(menu, QStringLiteral("pickReplacement"), QStringLiteral("原位替换成片…"),
                 [&desk, clip] { desk.pickReplacement(clip); });
    if (kind(clip_.url) == Kind::image)
        menuItem(menu, QStringLiteral("setHome"), QStringLiteral("设为项目主画面"),
                 [&desk, clip] { desk.setHome(clip); });
    // The first item can't move back and the last can't move forward; a lone item can do neither.
    // The isEmpty() tests come first because first() and last() must not be called on an empty
    // list, in which case both entries stay enabled.
    const QList<Clip> items = desk_.project().items(shelf);
    menuItem(menu, QStringLiteral("moveBack"), QStringLiteral("向前移一位"), [&desk, clip] {
        desk.move(clip, -1);
    })->setEnabled(items.isEmpty() || items.first().id != clip_.id);
    menuItem(menu, QStringLiteral("moveForward"), QStringLiteral("向后移一位"), [&desk, clip] {
        desk.move(clip, 1);
    })->setEnabled(items.isEmpty() || items.last().id != clip_.id);
    menuItem(menu, QStringLiteral("removeClip"), QStringLiteral("从本项目移除"),
             [&desk, id = clip_.id] { desk.remove(QSet<QUuid>{id}); });
    return menu;
}

void Tile::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release inside the card, so a press can be called off by dragging away. The modifier
    // keys are handed on for the callback to interpret.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && activate)
        activate(event->modifiers());
    QWidget::mouseReleaseEvent(event);
}

void Tile::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* shown = menu();
    // popup() returns at once, so the menu has to outlive this call. Without this attribute each
    // closed menu would stay until the card itself is destroyed.
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->popup(event->globalPos());
}

void Tile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = live_ ? 2 : 1;
    // A pen is centred on its path, so the frame is inset by half the pen: 1 for the live width of
    // 2, 0.5 for the usual 1. Otherwise the outer half of the line would be clipped.
    const QRectF frame = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath shape;
    shape.addRoundedRect(frame, 8, 8);
    painter.fillPath(shape, QColor::fromRgbF(0.16f, 0.16f, 0.16f));
    painter.setPen(QPen(live_ ? Theme::accent() : QColor::fromRgbF(1, 1, 1, 0.1f), width));
    painter.drawPath(shape);
}

void Tile::resizeEvent(QResizeEvent* event) {
    // Holds the button 5 from the right edge: on a card 200 wide it lands at 200 - 26 - 5 = 169.
    settings_->move(width() - settings_->width() - 5, 5);
    // The title is shortened and the picture cropped for one width, so both are redone.
    showTexts();
    showPicture();
    QWidget::resizeEvent(event);
}

void Tile::load() {
    // Each load takes a new number. If the clip changes while run 3 is waiting, loads_ becomes 4
    // and the answers to run 3 are ignored.
    const quint64 run = ++loads_;
    // Cleared at once, so the previous clip's length isn't shown while the new one is being found.
    length_.clear();
    showTexts();
    const Clip clip = clip_;
    auto cover = [this, run, clip] {
        // Passing the card as context runs the continuation in its thread and drops it if the card
        // is destroyed first.
        coverImage(clip, Slides::cachedFile).then(this, [this, run, clip](std::optional<QImage> image) {
            if (run != loads_) return;
            // An empty answer replaces the old picture too, and showPicture() then falls back to
            // the shelf's symbol.
            thumb_ = std::move(image);
            showPicture();
            // Only a film that has been delivered has a length to ask for; photos, pages and
            // placeholders stop here.
            if (kind(clip.url) != Kind::video || clip.placeholder.value_or(false)) return;
            lengths_.length(clip.url).then(this, [this, run](std::optional<double> seconds) {
                // Checked again, as the clip may have changed since the cover came. An unknown
                // length leaves the text empty and hidden.
                if (run != loads_ || !seconds) return;
                length_ = clockText(*seconds);
                showTexts();
            });
        });
    };
    // A deck's cover waits for its conversion. The continuation takes the future itself, not its
    // result, so it also runs when the conversion failed. The run number was taken before the
    // wait, so this delay is covered by the same check.
    if (clip.shelf() == Shelf::slides)
        desk_.converted(clip.url).then(this, [cover](const QFuture<PreparedSlides>&) { cover(); });
    else
        cover();
}

void Tile::showPicture() {
    // At least 1 wide, because a card without a width yet would otherwise ask for an empty image.
    const QSize area(std::max(1, width()), pictureHeight);
    restyle(*picture_, QStringLiteral("background:%1;border-top-left-radius:8px;"
                                      "border-top-right-radius:8px;")
                           .arg(Theme::css(pictureBackground)));
    if (thumb_ && !thumb_->isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Scaled to cover the area, then centred so that the excess is cut off evenly. At ratio 1,
        // a 400 by 300 image in a 200 by 100 area becomes 200 by 150 and is drawn at y = -25,
        // losing 25 at the top and 25 at the bottom.
        const QImage filled = smoothScaled(*thumb_, area * ratio, Qt::KeepAspectRatioByExpanding);
        // Laid on the area's grey: the area is opaque, whatever the picture's transparency.
        QImage flat(area * ratio, QImage::Format_RGB32);
        flat.fill(pictureBackground);
        // The temporary painter ends with this statement, so the image is free to be converted on
        // the next line.
        QPainter(&flat).drawImage(QPoint((flat.width() - filled.width()) / 2, (flat.height() - filled.height()) / 2),
                                  filled);
        QPixmap shown = QPixmap::fromImage(flat);
        shown.setDevicePixelRatio(ratio);
        picture_->setPixmap(shown);
        picture_->setProperty("symbol", QString());
    } else {
        picture_->setPixmap(symbolPixmap(icon(clip_.shelf()), 28, Theme::secondaryText(), devicePixelRatioF()));
        picture_->setProperty("symbol", icon(clip_.shelf()));
    }
}

void Tile::showTexts() {
    // The 18 is the title row's two margins of 9. A card 220 wide leaves 220 - 18 - 12 - 4 = 186
    // for the title, and with a tag 30 wide 186 - 34 = 152. The floor of 10 keeps a very narrow
    // card from giving a negative room.
    const int room = std::max(
        10, width() - 18 - kindMarkSize - kindGap - (tag_->isVisible() ? tag_->sizeHint().width() + kindGap : 0));
    const QString mark = kindSymbol(clip_);
    // The property remembers which symbol is drawn, so the SVG is rendered again only when the
    // kind changes.
    if (kindMark_->property("symbol").toString() != mark) {
        kindMark_->setProperty("symbol", mark);
        kindMark_->setPixmap(symbolPixmap(mark, kindMarkSize, Theme::secondaryText(), devicePixelRatioF()));
    }
    // Shortened in the middle, so that both the start and the end of a long name stay readable.
    title_->setText(title_->fontMetrics().elidedText(clip_.title(), Qt::ElideMiddle, room));
    info_->setVisible(hasEndMode(clip_));
    // A placeholder has nothing to play yet, so its waiting text takes the place of the end mode.
    end_->setText(clip_.placeholder.value_or(false) ? QStringLiteral("等待交片") : title(clip_.end));
    const QString speaker =
        clip_.muted.value_or(false) ? QStringLiteral("speaker.slash") : QStringLiteral("speaker.wave.2");
    // The speaker appears together with the length, so it stays hidden until a length is known,
    // even on a muted clip.
    sound_->setVisible(!length_.isEmpty());
    if (sound_->property("symbol").toString() != speaker) {
        sound_->setProperty("symbol", speaker);
        sound_->setPixmap(symbolPixmap(speaker, 12, Theme::secondaryText(), devicePixelRatioF()));
    }
    lengthText_->setVisible(!length_.isEmpty());
    lengthText_->setText(length_);
}
