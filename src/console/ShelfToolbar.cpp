/*
 * Builds the tools above the grid once and afterwards only shows, hides and relabels them. refresh
 * copies the console's state and the desk's project into the widgets; the handlers go the other
 * way, sending commands to the desk or changing the console's state, and leave the widgets to the
 * next refresh. Because both directions meet in the album controls, refresh has to write those
 * without setting off their handlers.
 */
#include "console/ShelfToolbar.h"

#include "console/Console.h"
#include "controller/Desk.h"
#include "kit/ActionLabel.h"
#include "kit/Divider.h"
#include "kit/MenuChevron.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Makes a text button in the accent colour. The style sheet replaces the native look, so the
// disabled state needs a colour of its own here or it would look the same as the enabled one.
QPushButton* borderless(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;padding:0 6px;}"
                                         "QPushButton:disabled{color:%2;}")
                              .arg(Theme::css(Theme::accent()), Theme::css(Theme::secondaryText())));
    return button;
}

}  // namespace

ShelfToolbar::ShelfToolbar(Console& console, QWidget* parent)
    : QWidget(parent), console_(console), desk_(console.desk()) {
    setObjectName(QStringLiteral("shelfTools"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto* row = new QHBoxLayout;
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("shelfToolsTitle"));
    QFont heading = Theme::font(Theme::TextStyle::headline, QFont::Bold);
    // The pixel size replaces whatever size the headline font came with; its family and weight
    // stay.
    heading.setPixelSize(15);
    title_->setFont(heading);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("shelfToolsCount"));
    count_->setFont(Theme::font(Theme::TextStyle::caption));
    count_->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    row->addWidget(title_);
    row->addWidget(count_);
    row->addStretch(1);

    // The button carries an icon and no text, so the tooltip and the accessible name below are
    // what explains it.
    undo_ = new QPushButton(symbolIcon(QStringLiteral("arrow.uturn.backward"), Qt::white, 14), QString(), this);
    undo_->setObjectName(QStringLiteral("undoRemoval"));
    undo_->setToolTip(QStringLiteral("撤销移除 ⌘Z"));
    undo_->setAccessibleName(QStringLiteral("撤销移除"));
    connect(undo_, &QPushButton::clicked, this, [this] { desk_.undoRemoval(); });
    append_ = borderless(QStringLiteral("appendSelection"), QStringLiteral("加入流程"), this);
    connect(append_, &QPushButton::clicked, this, &ShelfToolbar::appendSelection);
    manage_ = borderless(QStringLiteral("manageButton"), QStringLiteral("多选"), this);
    connect(manage_, &QPushButton::clicked, this, &ShelfToolbar::toggleManaging);
    selectAll_ = borderless(QStringLiteral("selectAllButton"), QStringLiteral("全选"), this);
    selectAll_->setToolTip(QStringLiteral("全选当前分区 ⌘A"));
    connect(selectAll_, &QPushButton::clicked, this, [this] { console_.selectAll(); });
    remove_ = borderless(QStringLiteral("removeSelection"), QString(), this);
    remove_->setIcon(symbolIcon(QStringLiteral("trash"), Theme::accent(), 14));
    remove_->setToolTip(QStringLiteral("从项目移除选中素材（Delete），保留磁盘原文件"));
    connect(remove_, &QPushButton::clicked, this, [this] { console_.deleteSelection(); });

    slideNote_ = new QWidget(this);
    slideNote_->setObjectName(QStringLiteral("slidePreparing"));
    auto* note = new QHBoxLayout(slideNote_);
    note->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(slideNote_);
    // A range from 0 to 0 puts the progress bar in its busy state: it moves without claiming a
    // percentage.
    spinner->setRange(0, 0);
    spinner->setFixedSize(30, 6);
    spinner->setTextVisible(false);
    auto* noteText = new QLabel(QStringLiteral("正在准备幻灯片"), slideNote_);
    noteText->setFont(Theme::font(Theme::TextStyle::caption));
    note->addWidget(spinner);
    note->addWidget(noteText);

    newCut_ = borderless(QStringLiteral("newCutButton"), QStringLiteral("预留快剪位置"), this);
    connect(newCut_, &QPushButton::clicked, this, [this] { desk_.newCut(); });

    localWeb_ = new QToolButton(this);
    localWeb_->setObjectName(QStringLiteral("localWebMenu"));
    localWeb_->setText(QStringLiteral("添加本地网页"));
    // The button has no action of its own: a press anywhere on it opens the menu at once.
    localWeb_->setPopupMode(QToolButton::InstantPopup);
    localWeb_->setAutoRaise(true);
    localWeb_->setStyleSheet(QStringLiteral("QToolButton{color:%1;}").arg(Theme::css(Theme::accent())));
    showMenuChevron(*localWeb_, Theme::accent());
    // setMenu does not take ownership, so the menu is made a child of the button to be destroyed
    // with it.
    auto* localMenu = new QMenu(localWeb_);
    localMenu->setObjectName(QStringLiteral("localWebMenuItems"));
    QAction* htmlFile = localMenu->addAction(QStringLiteral("本地 HTML 文件…"));
    htmlFile->setObjectName(QStringLiteral("localHtmlFile"));
    connect(htmlFile, &QAction::triggered, this, [this] { desk_.choose(Shelf::web); });
    QAction* siteFolder = localMenu->addAction(QStringLiteral("网页素材文件夹…"));
    siteFolder->setObjectName(QStringLiteral("siteFolder"));
    connect(siteFolder, &QAction::triggered, this, [this] { desk_.chooseSiteFolder(); });
    localWeb_->setMenu(localMenu);

    add_ = new ActionLabel(QString(), QStringLiteral("plus"), true, this);
    add_->setObjectName(QStringLiteral("addButton"));
    connect(add_, &QPushButton::clicked, this, &ShelfToolbar::add);

    // The order of this list is the order from left to right. Hidden widgets take no room in a box
    // layout, so the tools that refresh leaves visible close up against the right edge behind the
    // stretch.
    for (QWidget* item : std::initializer_list<QWidget*>{undo_, append_, manage_, selectAll_, remove_, slideNote_,
                                                         newCut_, localWeb_, add_})
        row->addWidget(item);
    stack->addLayout(row);

    album_ = new QWidget(this);
    album_->setObjectName(QStringLiteral("albumControls"));
    album_->setFont(Theme::font(Theme::TextStyle::callout));
    auto* controls = new QHBoxLayout(album_);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    loop_ = new QPushButton(symbolIcon(QStringLiteral("repeat"), Qt::white, 14), QStringLiteral("循环播放"), album_);
    loop_->setObjectName(QStringLiteral("albumLoop"));
    connect(loop_, &QPushButton::clicked, this, [this] { desk_.startAlbum(); });
    auto* each = new QLabel(QStringLiteral("每张"), album_);
    each->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText())));
    seconds_ = new QSpinBox(album_);
    seconds_->setObjectName(QStringLiteral("albumSeconds"));
    // The spin box clamps whatever it is given to 1 to 3600 whole seconds, the values refresh
    // writes included.
    seconds_->setRange(1, 3600);
    seconds_->setSuffix(QStringLiteral(" 秒"));
    seconds_->setFont(Theme::digits(Theme::TextStyle::callout));
    // Typed digits count once the field is left, not one write per keystroke.
    seconds_->setKeyboardTracking(false);
    // Passes the seconds and an empty optional for the blur setting; the check box below does the
    // reverse, so neither control sends the other's value.
    connect(seconds_, &QSpinBox::valueChanged, this,
            [this](int value) { desk_.albumPrefs(double(value), std::nullopt); });
    auto* divider = new Divider(Qt::Vertical, album_);
    divider->setFixedHeight(16);
    auto* framingLabel = new QLabel(QStringLiteral("画面"), album_);
    framing_ = new QComboBox(album_);
    framing_->setObjectName(QStringLiteral("albumFraming"));
    framing_->setToolTip(QStringLiteral("自动适配：横照片等比铺满，竖照片和方照片完整显示"));
    // Items are added in the order of allPhotoFits, so an item's index is also an index into that
    // array, which the handler below relies on. The raw value is stored as item data for refresh
    // to search by.
    for (PhotoFit fit : allPhotoFits) framing_->addItem(title(fit), rawValue(fit));
    // activated comes from a choice by the user and not from setCurrentIndex, which is why refresh
    // can set this box without blocking its signals.
    connect(framing_, &QComboBox::activated, this, [this](int index) {
        const PhotoFit fit = allPhotoFits[std::size_t(index)];
        desk_.mutateProject([fit](Project& project) { project.photoFit = fit; });
    });
    blur_ = new QCheckBox(QStringLiteral("虚化填充留白"), album_);
    blur_->setObjectName(QStringLiteral("albumBlurFill"));
    // toggled also fires when code changes the box, so refresh has to block it.
    connect(blur_, &QCheckBox::toggled, this, [this](bool on) { desk_.albumPrefs(std::nullopt, on); });
    for (QWidget* item : std::initializer_list<QWidget*>{loop_, each, seconds_, divider, framingLabel, framing_, blur_})
        controls->addWidget(item);
    controls->addStretch(1);
    stack->addWidget(album_);
    // Sets titles, visibility and album values before the strip is first seen; until here the
    // widgets hold placeholders.
    refresh();
}

// Brings the whole strip in line with the current shelf, selection and project. It writes nothing
// back to the desk or the console, so it may be called after any change.
void ShelfToolbar::refresh() {
    const ConsoleState& state = console_.state();
    const Project& project = desk_.project();
    const QList<Clip> items = project.items(state.shelf);
    const bool hasItems = !items.isEmpty();
    const bool hasSelection = !state.selection.ids.isEmpty();

    title_->setText(title(state.shelf));
    count_->setText(QString::number(items.size()));
    const std::optional<Removal>& removal = desk_.lastRemoval;
    // The undo is offered while the project that lost the clips is the selected one. After a
    // switch to another project the button hides, and it returns with the switch back if the
    // removal is still the last one.
    undo_->setVisible(removal && removal->project == desk_.library->selected);
    // An empty shelf hides the selection tools even if ids are still selected.
    append_->setVisible(hasItems && hasSelection);
    manage_->setVisible(hasItems);
    manage_->setText(state.managing ? QStringLiteral("完成") : QStringLiteral("多选"));
    selectAll_->setVisible(hasItems && state.managing);
    remove_->setVisible(hasItems && hasSelection);
    // The number is the size of the selection itself, not a count of matches on the shelf.
    remove_->setText(QStringLiteral("移除 ") + QString::number(state.selection.ids.size()));
    slideNote_->setVisible(state.shelf == Shelf::slides && !desk_.slideLoads->isEmpty());
    newCut_->setVisible(state.shelf == Shelf::cut);
    localWeb_->setVisible(state.shelf == Shelf::web);
    // On the web shelf the button opens the address dialog instead of a file chooser, so its title
    // differs; elsewhere it is the verb followed by the shelf's title.
    add_->setTitle(state.shelf == Shelf::web ? QStringLiteral("添加网址")
                                             : QStringLiteral("添加") + title(state.shelf));

    album_->setVisible(state.shelf == Shelf::album);
    // The album controls are hidden on other shelves and keep their old values there. They are
    // brought up to date by the refresh that shows them again.
    if (state.shelf != Shelf::album) return;
    loop_->setEnabled(!project.items(Shelf::album).isEmpty());
    {
        // Without the blocker the displayed value would go back to the desk as if typed. An
        // interval of 4.7 seconds shows as 4, and one of 0.5 is cut to 0 and clamped to 1, while
        // the project keeps its 4.7 or 0.5 until the operator edits the field.
        const QSignalBlocker quiet(seconds_);
        seconds_->setValue(int(std::trunc(project.interval())));
    }
    // A project without a stored choice shows as automatic; the choice is not written to the
    // project by being shown.
    framing_->setCurrentIndex(framing_->findData(rawValue(project.photoFit.value_or(PhotoFit::automatic))));
    {
        const QSignalBlocker quiet(blur_);
        blur_->setChecked(project.blurFill.value_or(false));
    }
    // With the fill framing chosen the blur option is greyed out but keeps its tick. An unset
    // framing differs from fill, so the box is then enabled.
    blur_->setEnabled(project.photoFit != PhotoFit::fill);
}

// Walks the shelf and not the selection, so cues are added in shelf order: with clips A, B and C,
// selecting C and then A appends A, then C. The selection is cleared after the loop because the
// loop reads it from the live state.
void ShelfToolbar::appendSelection() {
    const ConsoleState& state = console_.state();
    for (const Clip& clip : desk_.project().items(state.shelf))
        if (state.selection.ids.contains(clip.id)) desk_.appendCue(clip);
    // Clears the selection and leaves managing mode in a single change.
    console_.change([](ConsoleState& s) {
        s.selection = {};
        s.managing = false;
    });
}

// The selection is dropped in both directions, so managing starts with nothing selected and leaves
// nothing selected behind.
void ShelfToolbar::toggleManaging() {
    console_.change([](ConsoleState& s) {
        s.managing = !s.managing;
        s.selection = {};
    });
}

// On the web shelf this asks for an address; local pages are reached through the separate menu
// button. Other shelves go straight to the desk's chooser.
void ShelfToolbar::add() {
    if (console_.state().shelf == Shelf::web)
        console_.present(Dialog::website);
    else
        desk_.choose(console_.state().shelf);
}
