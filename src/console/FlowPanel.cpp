/*
 * Shows the running order as a list of row widgets and turns clicks, drags and menu choices into
 * calls on the desk. The panel keeps no order of its own: refresh() reads the project and rebuilds
 * the rows when something they show has changed, and an edit derives a new list from the current
 * sequence and hands that to the desk. Starting a cue takes another path, through the target the
 * project resolves for it. Row handlers hold copies of their cue and row-menu handlers its id, so
 * neither depends on a list that a rebuild has replaced.
 */
#include "console/FlowPanel.h"

#include "console/CueForm.h"
#include "console/CueList.h"
#include "console/CueListEdits.h"
#include "console/MenuItems.h"
#include "controller/Desk.h"
#include "kit/LiteralTitle.h"
#include "kit/MenuChevron.h"
#include "kit/SymbolIcon.h"
#include "kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidgetItem>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Plain text keeps markup typed into a cue's name or note from being rendered, and mouse
// transparency lets a click on the label reach the button beneath it.
QLabel* text(const QString& value, QWidget* parent, const QString& name = {}) {
    auto* label = new QLabel(value, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QString secondary() {
    return QStringLiteral("color:%1;").arg(Theme::css(Theme::secondaryText()));
}

}  // namespace

FlowPanel::FlowPanel(Desk& desk, QWidget* parent) : QWidget(parent), desk_(desk) {
    setObjectName(QStringLiteral("flowPanel"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("本场流程"), this);
    QFont heading = Theme::font(Theme::TextStyle::headline, QFont::Bold);
    heading.setPixelSize(15);
    title->setFont(heading);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("cueCount"));
    count_->setStyleSheet(secondary());
    add_ = new QToolButton(this);
    add_->setObjectName(QStringLiteral("addCueMenu"));
    add_->setText(QStringLiteral("加入环节"));
    add_->setPopupMode(QToolButton::InstantPopup);
    showMenuChevron(*add_, Qt::white);
    addMenu_ = new QMenu(add_);
    addMenu_->setObjectName(QStringLiteral("addCueMenuItems"));
    add_->setMenu(addMenu_);
    // Filled just before it opens, so the entries match the project's clips at that moment without
    // refresh() having to keep them up to date.
    connect(addMenu_, &QMenu::aboutToShow, this, &FlowPanel::fillAddMenu);
    header->addWidget(title);
    header->addWidget(count_);
    header->addStretch(1);
    header->addWidget(add_);
    stack->addLayout(header);

    empty_ = new QWidget(this);
    empty_->setObjectName(QStringLiteral("flowEmpty"));
    empty_->setStyleSheet(
        QStringLiteral("QWidget#flowEmpty{background:%1;border-radius:10px;}").arg(Theme::css(Theme::deskPanel())));
    auto* hint = new QVBoxLayout(empty_);
    hint->setSpacing(9);
    hint->addStretch(1);
    auto* symbol = new QLabel(empty_);
    symbol->setPixmap(symbolPixmap(QStringLiteral("list.number"), 34, Theme::accent(), devicePixelRatioF()));
    auto* first = new QLabel(QStringLiteral("按婚礼顺序加入第一个环节"), empty_);
    first->setFont(Theme::font(Theme::TextStyle::headline));
    auto* reuse = new QLabel(QStringLiteral("可重复使用同一个 Logo，也可以右键素材加入流程。"), empty_);
    reuse->setStyleSheet(secondary());
    for (QLabel* label : {symbol, first, reuse}) {
        label->setAlignment(Qt::AlignCenter);
        hint->addWidget(label);
    }
    hint->addStretch(1);
    stack->addWidget(empty_, 1);

    list_ = new CueList(this);
    list_->setStyleSheet(QStringLiteral("QListWidget{background:transparent;border:none;}"));
    list_->moved = [this](const QSet<QUuid>& ids, qsizetype destination) { moveCues(ids, destination); };
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (QListWidgetItem* item = list_->itemAt(at)) {
            QMenu* menu = rowMenu(QUuid(item->data(Qt::UserRole).toString()));
            // popup() returns at once, so the menu has to outlive this handler and delete itself
            // on closing; rowMenu() leaves that to its caller.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(list_->viewport()->mapToGlobal(at));
        }
    });
    stack->addWidget(list_, 1);
    refresh();
}

FlowPanel::~FlowPanel() {
    // As a child the form would otherwise go after the panel's own members, and its finished
    // handler writes to editing_. With no form open this deletes a null pointer, which does
    // nothing.
    delete form_;
}

// The count and the choice between list and hint are updated on each call, the rows only when the
// snapshot differs from the last one.
void FlowPanel::refresh() {
    const Project& project = desk_.project();
    const QList<Cue> cues = project.sequence();
    count_->setText(QString::number(cues.size()) + QStringLiteral(" 个环节"));
    empty_->setVisible(cues.isEmpty());
    list_->setVisible(!cues.isEmpty());

    const std::optional<Cue>& active = desk_.activeCue;
    const std::optional<Target>& staged = desk_.staged;
    Shown wanted{.project = project.id,
                 .live = active ? std::optional(active->id) : std::nullopt,
                 .standby = staged && staged->cue ? std::optional(staged->cue->id) : std::nullopt,
                 .cues = {}};
    // The mode word depends on the clip as well as the cue, so it joins the key: a clip that is no
    // longer a placeholder changes the word while the cue's stored form stays the same.
    for (const Cue& cue : cues) wanted.cues += QString::fromStdString(cue.toJson().dump()) + cueModeWord(project, cue);
    // Leaving early keeps the rows and with them the selection and scroll position; clear() would
    // drop the selection on each refresh.
    if (wanted == shown_) return;
    shown_ = wanted;
    list_->clear();
    for (qsizetype at = 0; at < cues.size(); ++at) {
        auto* item = new QListWidgetItem(list_);
        // The id in text form is what the list's drag data and the context menu read back; a row's
        // index would go stale once the order changes.
        item->setData(Qt::UserRole, cues[at].id.toString(QUuid::WithoutBraces));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        QWidget* shown = row(cues[at], at);
        item->setSizeHint(shown->sizeHint());
        list_->setItemWidget(item, shown);
    }
}

// The row is not updated after it is built, so whatever it shows has to be part of the Shown
// snapshot, or refresh() would leave it stale.
QWidget* FlowPanel::row(const Cue& cue, qsizetype position) {
    const Project& project = desk_.project();
    const bool live = desk_.activeCue.get() && desk_.activeCue->value().id == cue.id;
    const std::optional<Target>& staged = desk_.staged;
    const bool standby = staged && staged->cue && staged->cue->id == cue.id;

    auto* shown = new QWidget;
    shown->setObjectName(QStringLiteral("cueRow"));
    shown->setProperty("cueId", cue.id.toString(QUuid::WithoutBraces));
    shown->setProperty("live", live);
    QColor tint = Theme::accent();
    tint.setAlphaF(0.13f);
    shown->setAttribute(Qt::WA_StyledBackground);
    shown->setStyleSheet(
        QStringLiteral("QWidget#cueRow{background:%1;}").arg(Theme::css(live ? tint : Theme::deskPanel())));
    auto* line = new QHBoxLayout(shown);
    line->setContentsMargins(6, 6, 6, 6);
    line->setSpacing(10);
    auto* handle = new QLabel(shown);
    handle->setPixmap(symbolPixmap(QStringLiteral("line.3.horizontal"), 14, Theme::secondaryText()));
    handle->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(handle);
    // Counts from 1 and pads to two digits: position 0 reads 01, position 11 reads 12, and
    // position 99 runs on to 100.
    QLabel* number =
        text(QStringLiteral("%1").arg(position + 1, 2, 10, QLatin1Char('0')), shown, QStringLiteral("cueNumber"));
    number->setFont(Theme::digits(Theme::TextStyle::body));
    number->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::accent())));
    line->addWidget(number);

    auto* main = new QPushButton(shown);
    main->setObjectName(QStringLiteral("cueMain"));
    main->setFlat(true);
    main->setStyleSheet(QStringLiteral("QPushButton{border:none;text-align:left;background:transparent;}"));
    auto* label = new QHBoxLayout(main);
    label->setContentsMargins(0, 0, 0, 0);
    auto* symbol = new QLabel(main);
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString symbolName =
        cue.raffle ? QStringLiteral("ticket") : (cue.shelf ? icon(*cue.shelf) : QStringLiteral("photo"));
    symbol->setProperty("symbol", symbolName);
    symbol->setPixmap(symbolPixmap(symbolName, 16, Qt::white));
    label->addWidget(symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel* name = text(cue.name, main, QStringLiteral("cueTitle"));
    name->setFont(Theme::font(Theme::TextStyle::body, QFont::DemiBold));
    texts->addWidget(name);
    if (!cue.note.isEmpty()) {
        QLabel* note = text(cue.note, main, QStringLiteral("cueNoteText"));
        note->setFont(Theme::font(Theme::TextStyle::caption));
        note->setStyleSheet(secondary());
        texts->addWidget(note);
    }
    label->addLayout(texts);
    label->addStretch(1);
    if (live) {
        QLabel* mark = text(QStringLiteral("在播"), main, QStringLiteral("cueLive"));
        mark->setStyleSheet(QStringLiteral("color:%1;").arg(Theme::css(Theme::accent())));
        label->addWidget(mark);
    }
    if (standby) {
        QLabel* mark = text(QStringLiteral("待播"), main, QStringLiteral("cueStandby"));
        mark->setStyleSheet(QStringLiteral("color:rgb(255,149,0);"));
        label->addWidget(mark);
    }
    QLabel* mode = text(cueModeWord(project, cue), main, QStringLiteral("cueMode"));
    mode->setStyleSheet(secondary());
    label->addWidget(mode);
    // A push button sizes itself by its own text and icon, not by a layout inside it, so without
    // this the name and note would be squeezed.
    main->setMinimumHeight(label->sizeHint().height());
    // Captures the cue by value, because the list it comes from is gone once refresh() returns.
    connect(main, &QPushButton::clicked, this, [this, cue] { run(cue); });
    line->addWidget(main, 1);

    auto* settings = new QToolButton(shown);
    settings->setObjectName(QStringLiteral("cueSettings"));
    settings->setIcon(symbolIcon(QStringLiteral("slider.horizontal.3"), Qt::white, 14));
    settings->setToolTip(QStringLiteral("设置环节"));
    settings->setAutoRaise(true);
    connect(settings, &QToolButton::clicked, this, [this, cue] { edit(cue); });
    line->addWidget(settings);
    return shown;
}

QMenu* FlowPanel::rowMenu(const QUuid& id) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("cueMenu"));
    // The handlers look the cue up when chosen, not when the menu opens, so a change of the order
    // in between is kept and a cue removed by then is left alone.
    menuItem(menu, QStringLiteral("editCue"), QStringLiteral("编辑环节"), [this, id] {
        for (const Cue& cue : desk_.project().sequence())
            if (cue.id == id) edit(cue);
    });
    menuItem(menu, QStringLiteral("duplicateCue"), QStringLiteral("复制环节"),
             [this, id] { desk_.saveCues(withDuplicate(desk_.project().sequence(), id)); });
    menuItem(menu, QStringLiteral("removeCue"), QStringLiteral("移除环节"),
             [this, id] { desk_.saveCues(without(desk_.project().sequence(), id)); });
    return menu;
}

void FlowPanel::moveCues(const QSet<QUuid>& ids, qsizetype destination) {
    desk_.saveCues(moved(desk_.project().sequence(), ids, destination));
}

void FlowPanel::fillAddMenu() {
    addMenu_->clear();
    const Project& project = desk_.project();
    for (Shelf shelf : allShelves) {
        QMenu* shelfMenu = addMenu_->addMenu(title(shelf));
        shelfMenu->setObjectName(QStringLiteral("addCue.") + rawValue(shelf));
        const QList<Clip> items = project.items(shelf);
        shelfMenu->setEnabled(!items.isEmpty());
        for (const Clip& clip : items) {
            QAction* choice = shelfMenu->addAction(literalTitle(clip.title()));
            choice->setObjectName(QStringLiteral("addCueClip"));
            connect(choice, &QAction::triggered, this, [this, clip] { desk_.appendCue(clip); });
        }
    }
    QAction* raffle = addMenu_->addAction(QStringLiteral("现场抽奖"));
    raffle->setObjectName(QStringLiteral("addRaffleCue"));
    connect(raffle, &QAction::triggered, this, [this] { desk_.saveCues(withRaffleCue(desk_.project().sequence())); });
}

void FlowPanel::run(const Cue& cue) {
    const std::optional<Target> target = desk_.project().target(cue);
    // A cue that resolves to nothing can't be shown, so its click opens the editor, where material
    // can be picked.
    if (!target) return edit(cue);
    // Safe mode and foreign() both turn the click into a queued cue; otherwise it is taken at
    // once.
    if (desk_.safeMode || desk_.foreign())
        desk_.queue(*target);
    else
        desk_.take(*target);
}

void FlowPanel::edit(const Cue& cue) {
    // form_ empties itself when the dialog is destroyed, so a further request while one exists is
    // ignored rather than opening a second form over the same order.
    if (form_) return;
    editing_ = cue;
    form_ = new CueForm(desk_, cue, this);
    form_->setWindowModality(Qt::WindowModal);
    form_->setAttribute(Qt::WA_DeleteOnClose);
    // finished comes for saving and cancelling alike, so editing_ is cleared either way.
    connect(form_, &QDialog::finished, this, [this] { editing_.reset(); });
    form_->open();
}
